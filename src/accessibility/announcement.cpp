/*
 * Keeps one empty-sized label as a direct child of each window and makes it appear anew for every
 * message. The factory gives that label the notification role, so its appearance is what assistive
 * technology is told of.
 */
#include "announcement.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// The label's class name is how the accessibility factory recognises it.
class AnnouncementLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

} // namespace

QAccessibleInterface *announcementAccessible(const QString &className, QObject *object)
{
    // A null result lets Qt go on to other factories.
    if (className == QLatin1String(AnnouncementLabel::staticMetaObject.className()))
        if (auto *label = qobject_cast<AnnouncementLabel *>(object))
            return new QAccessibleWidget(label, QAccessible::Notification);
    return nullptr;
}

QLabel *announcementLabel(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *label = window->findChild<AnnouncementLabel *>(QString(), Qt::FindDirectChildrenOnly))
        return label;
    auto *label = new AnnouncementLabel(window);
    label->setObjectName(QStringLiteral("labelAnnouncement"));
    label->setTextFormat(Qt::PlainText);
    // Heard, not seen: what it says is shown elsewhere. Outside every layout.
    label->setFixedSize(0, 0);
    label->hide();
    return label;
}

void announce(QWidget *widget, const QString &text)
{
    if (text.isEmpty())
        return;
    QLabel *label = announcementLabel(widget);
    // A label still shown from the last message would not appear again, so it is hidden first.
    // Text and name are set before it shows.
    label->hide();
    label->setText(text);
    label->setAccessibleName(text);
    label->show();
}

#include "announcement.moc"
