#pragma once

#include <QTime>

// Durations are times of day counted from 00:00; all three wrap at midnight.

// 00:00 plus the seconds from `from` to `to` (negative differences wrap); 00:00 when either is invalid.
QTime timeBetween(const QTime &from, const QTime &to);
// `time` plus the duration `span`; invalid when `time` is, unchanged when `span` is invalid.
QTime timeAdd(const QTime &time, const QTime &span);
// Hour and minute of `time`, seconds and milliseconds dropped.
QTime timeNormalise(const QTime &time);
