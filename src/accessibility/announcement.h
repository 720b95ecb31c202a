#pragma once

#include <QString>

class QAccessibleInterface;
class QLabel;
class QObject;
class QWidget;

// Screen readers speak a notification when it appears, wherever the focus is. Qt has no accessible
// announcement before 6.8, and a plain label that changes its text is heard only when focused.

// The invisible label of `widget`'s window that announcements appear in; made on first use.
QLabel *announcementLabel(QWidget *widget);
// Says `text` to assistive technology without moving the focus (nothing when empty).
void announce(QWidget *widget, const QString &text);
// The accessibility factory that gives the announcement label its role.
QAccessibleInterface *announcementAccessible(const QString &className, QObject *object);
