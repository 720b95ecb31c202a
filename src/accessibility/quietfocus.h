#pragma once

class QWidget;

// Qt moves the focus on by itself from a control that is being locked; when the control gets it back a
// moment later, a screen reader has heard a bounce (the next control's name, then the control again).
// While `window` is quiet, a focus move within it away from a locked (disabled or hidden) control is not
// told to assistive technology; a move the user makes is.
void setFocusMovesQuiet(QWidget *window, bool quiet);
// Tells assistive technology where the focus is, as a move to it would.
void tellFocus(QWidget *widget);
// Called by installAccessibility().
void installQuietFocus();
