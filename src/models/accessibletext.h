#pragma once

#include <QVariant>

// What a list shows for a value, for assistive technology: without it a reader speaks a time as
// "15:53:00.000" where the list shows "15:53".
QVariant accessibleText(const QVariant &display);
