#pragma once

#include <QAccessible>

// Hands an accessibility event on from an update handler to whoever would have had it without that
// handler: the handler installed before it, or Qt's own bridge to the platform. Handlers installed one
// over another each keep their place.
void handOn(QAccessible::UpdateHandler previous, QAccessibleEvent *event);
