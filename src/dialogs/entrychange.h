#pragma once

#include "horolan.h"

#include <QString>
#include <QVector>

// Whether the entry an edit dialog opened is still the one the server holds, judged on a fresh load of
// its day just before the dialog's values would be written over it.
enum class EntryChange
{
    Unchanged,
    Changed,
    Deleted
};

EntryChange entryChange(const Horolan::Booking &opened, const QVector<Horolan::Booking> &current);
EntryChange entryChange(const Horolan::TimeAssignment &opened, const QVector<Horolan::TimeAssignment> &current);

// Why the dialog's values were not written; empty for Unchanged.
QString bookingChangeReason(EntryChange change);
QString timeAssignmentChangeReason(EntryChange change);
