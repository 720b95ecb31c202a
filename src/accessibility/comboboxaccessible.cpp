#include "comboboxaccessible.h"

#include "identityhold.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // As Qt's own: the list that pops up, then the line to type into where there is one.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // As Qt's own: where labels are relations (Linux) the name is the value; the label when empty.
    QString text(QAccessible::Text t) const override
    {
        QString text;
        switch (t) {
        case QAccessible::Name:
#ifndef Q_OS_UNIX
            text = QAccessibleWidget::text(t);
            break;
#endif
        case QAccessible::Value:
            text = value();
            break;
        case QAccessible::Accelerator:
            text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            break;
        default:
            break;
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // The text interface: the value, read-only.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override
    {
        return 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override
    {
        return 0;
    }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = value();
        startOffset = qBound(0, startOffset, all.size());
        endOffset = endOffset < 0 ? all.size() : qBound(startOffset, endOffset, all.size());
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override
    {
        return value().size();
    }
    QRect characterRect(int) const override
    {
        return QRect();
    }
    int offsetAtPoint(const QPoint &) const override
    {
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    QString value() const
    {
        return box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
    }
};

// Orca does not speak a combo box's new name, and speaks a focus on a box it already has only once: the
// box gets a new identity on the bus and the focus, and is heard in full, with its new value.
void focusAnew(QComboBox *box)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(box)));
    holdFreshIdentity();
    QAccessibleEvent focus(box, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace

QAccessibleInterface *comboBoxAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto *box = qobject_cast<QComboBox *>(object);
    // A box to type into is heard through its line edit already.
    if (!box || box->isEditable())
        return nullptr;
    // Once per box: the interface is made anew for every change.
    if (!box->property("horolanValueHeard").toBool()) {
        box->setProperty("horolanValueHeard", true);
        QObject::connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), box, [box]() {
            // Heard when the arrow keys change the value, not while the list is open (its rows are heard
            // then) and not when the program changes it elsewhere.
            if (!box->hasFocus() || box->view()->isVisible() || !QAccessible::isActive())
                return;
            focusAnew(box);
        });
    }
    return new ComboBoxAccessible(box);
}
