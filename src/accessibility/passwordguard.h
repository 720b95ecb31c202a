#pragma once

#include <QLineEdit>
#include <QString>

// What a field with `mode` may tell assistive technology of `text`, typed or removed: one star per
// character for a password field, nothing for a field that shows nothing, the text itself otherwise.
QString textForAssistiveTechnology(const QString &text, QLineEdit::EchoMode mode);

// Qt's line edit puts the characters typed into a password field into its accessibility events, where a
// screen reader speaks them and any program on the accessibility bus can read them. From this call on
// those events carry stars instead.
void guardPasswordFields();
