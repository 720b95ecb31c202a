#include "timehelpers.h"

QTime timeBetween(const QTime &from, const QTime &to)
{
    if (!from.isValid() || !to.isValid())
        return QTime(0, 0);
    // secsTo ignores milliseconds; addSecs wraps a negative difference around midnight.
    return QTime(0, 0).addSecs(from.secsTo(to));
}

QTime timeAdd(const QTime &time, const QTime &span)
{
    if (!span.isValid())
        return time;
    return time.addSecs(QTime(0, 0).secsTo(span));
}

QTime timeNormalise(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}
