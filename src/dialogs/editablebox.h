#pragma once

#include <QString>

class QComboBox;

// Sets up an editable combo box so that what the user types is what the caller reads: completion and the
// match on Enter respect case, typed text is never added to the list, and assistive technology sees the
// line edit as editable text under the given name, and the box as labelled by it.
void setUpEditableBox(QComboBox *box, const QString &name, const QString &description = QString());

// Qt on Linux names a combo box by its current text and takes its purpose from a label that has the box as
// buddy. Gives the box such a label with `text`, not drawn, for boxes whose visible label (if any) must
// not be a buddy.
void labelForAssistiveTechnology(QComboBox *box, const QString &text);
