#pragma once

#include <QMessageBox>
#include <QString>

// The window's warnings: a box with a single OK button whose title is the sentence. The text carries the
// server's messages and values, so it is never taken for markup.
inline void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The usual form for a failed operation: the sentence, a blank line and the reason.
inline void showFailure(QWidget *parent, const QString &sentence, const QString &message)
{
    showWarning(parent, sentence, sentence + QStringLiteral("\n\n") + message);
}
