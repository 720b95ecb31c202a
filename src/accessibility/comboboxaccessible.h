#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// Orca finds a combo box's value through the selection interface or the text interface of the box, and
// speaks a new value on a selection change. Qt's combo box has neither (Qt has no selection interface
// before 6.5), so a screen reader heard "Project, combo box" and never which project. This factory gives
// every combo box that cannot be typed into the text interface of its current text, so the value is
// heard with the box on focus, and announces each new value while the box has the focus.
QAccessibleInterface *comboBoxAccessible(const QString &className, QObject *object);
