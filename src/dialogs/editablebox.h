#pragma once

#include <QString>

class QComboBox;

// Sets up an editable combo box so that what the user types is what the caller reads: completion and the
// match on Enter respect case, typed text is never added to the list, and assistive technology sees the
// line edit as editable text under the given name.
void setUpEditableBox(QComboBox *box, const QString &name, const QString &description = QString());
