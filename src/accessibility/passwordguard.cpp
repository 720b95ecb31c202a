#include "passwordguard.h"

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
    return QString(text.size(), QLatin1Char('*'));
}

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
void filter(QAccessibleEvent *event);

// Hands the event on to whoever would have had it without the filter: an earlier handler, or Qt's own
// bridge to the platform.
void forward(QAccessibleEvent *event)
{
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

void filter(QAccessibleEvent *event)
{
    // Qt applies a table's model change to its interfaces before the handler is asked and its bridges
    // send nothing for it: handing it on would apply it twice.
    if (event->type() == QAccessible::TableModelChanged) {
        if (previousHandler)
            previousHandler(event);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(event->object());
    if (!edit || edit->echoMode() == QLineEdit::Normal) {
        forward(event);
        return;
    }
    const QLineEdit::EchoMode mode = edit->echoMode();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent masked(edit, inserted->changePosition(),
                                          textForAssistiveTechnology(inserted->textInserted(), mode));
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
