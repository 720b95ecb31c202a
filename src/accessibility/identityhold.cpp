#include "identityhold.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Stands on an identity and on nothing else: it is in no tree, so no reader comes across it.
class Placeholder : public QAccessibleInterface
{
public:
    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return QAccessible::State(); }
};

const char *const WatchedProperty = "horolanIdentityWatched";

class WindowWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() &&
            !watched->property(WatchedProperty).toBool()) {
            watched->setProperty(WatchedProperty, true);
            // Connected after Qt's own cache or before it: either way the identity held is the one the next
            // object would get, and the window's own never comes back.
            connect(watched, &QObject::destroyed, this, []() { holdFreshIdentity(); });
        }
        return false;
    }
};

} // namespace

void holdFreshIdentity()
{
    static QAccessible::Id held = 0;
    const QAccessible::Id previous = held;
    held = QAccessible::registerAccessibleInterface(new Placeholder);
    if (previous)
        QAccessible::deleteAccessibleInterface(previous);
}

void holdIdentitiesOfEndedWindows()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(new WindowWatch(app));
}
