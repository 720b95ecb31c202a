#pragma once

class QWidget;

// A frame drawn over the focused control of any window where the style draws no focus of its own (a
// label, the timeline area, a timeline strip), in the palette's highlight colour, so a sighted keyboard
// user sees where the focus is in light and dark themes alike.
void installFocusMark();
// Whether the style is left to show the focus of `widget` (buttons, fields, boxes, lists, tabs).
bool styleShowsFocus(const QWidget *widget);
