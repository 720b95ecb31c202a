#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;
class QWidget;

// The timeline as assistive technology finds it: a list whose strips are its items. The strips do
// nothing when pressed and are walked with the arrow keys like the rows of a list, so a screen reader
// reads each as a list item, its name and its place in the day ("3 of 7"), not as a frame and not as a
// button that would promise an action.

// Makes `contents`, the widget the strips are laid out in, the list. Called before it is first shown.
void markTimelineList(QWidget *contents);
// The accessibility factory for the strips and the list.
QAccessibleInterface *timelineAccessible(const QString &className, QObject *object);
