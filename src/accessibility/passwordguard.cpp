/*
 * Replaces the text in accessibility events of line edits that do not show it plainly.
 * guardPasswordFields() puts filter() in front of the handler installed before; filter() builds a
 * masked copy of text and value events, which forward() hands on, and lets other events through
 * unchanged. Install it once: a second call would make filter() its own predecessor, and
 * forwarding would never end.
 */
#include "passwordguard.h"

#include "updatechain.h"

#include <QAccessible>

QString textForAssistiveTechnology(const QString &text, QLineEdit::EchoMode mode)
{
    switch (mode) {
    case QLineEdit::Normal:
        return text;
    case QLineEdit::NoEcho:
        return QString();
    case QLineEdit::Password:
    case QLineEdit::PasswordEchoOnEdit:
        break;
    }
    // size() counts UTF-16 units, as the events' positions do: an emoji gives two stars and the
    // offsets still fit.
    return QString(text.size(), QLatin1Char('*'));
}

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;

void forward(QAccessibleEvent *event)
{
    handOn(previousHandler, event);
}

void filter(QAccessibleEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(event->object());
    if (!edit || edit->echoMode() == QLineEdit::Normal) {
        forward(event);
        return;
    }
    const QLineEdit::EchoMode mode = edit->echoMode();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        // The copy can live on the stack because handOn() delivers it before returning.
        QAccessibleTextInsertEvent masked(edit, inserted->changePosition(),
                                          textForAssistiveTechnology(inserted->textInserted(), mode));
        // The constructor works out a cursor position from the text; the one the event reported
        // replaces it.
        masked.setCursorPosition(inserted->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent masked(edit, removed->changePosition(),
                                          textForAssistiveTechnology(removed->textRemoved(), mode));
        masked.setCursorPosition(removed->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        QAccessibleTextUpdateEvent masked(edit, updated->changePosition(),
                                          textForAssistiveTechnology(updated->textRemoved(), mode),
                                          textForAssistiveTechnology(updated->textInserted(), mode));
        masked.setCursorPosition(updated->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::ValueChanged: {
        const auto *changed = static_cast<QAccessibleValueChangeEvent *>(event);
        QAccessibleValueChangeEvent masked(edit, textForAssistiveTechnology(changed->value().toString(), mode));
        forward(&masked);
        return;
    }
    default:
        forward(event);
        return;
    }
}

} // namespace

void guardPasswordFields()
{
    previousHandler = QAccessible::installUpdateHandler(filter);
}
