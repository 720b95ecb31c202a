/*
 * Compares an entry as a dialog opened it with a freshly loaded list and words the reason when the
 * two differ. Both public overloads go through one template, which finds the entry by id and then
 * compares its contents. The resulting value selects a translated sentence, or an empty string
 * when nothing changed.
 */
#include "entrychange.h"

#include <QCoreApplication>

namespace {

// Leaves out the id, which the caller has already matched. A field added to the entry must be
// added here too, or a change to it passes as Unchanged.
bool same(const Horolan::Booking &a, const Horolan::Booking &b)
{
    return a.date == b.date && a.time == b.time && a.timespan == b.timespan && a.type == b.type && a.text == b.text;
}

bool same(const Horolan::TimeAssignment &a, const Horolan::TimeAssignment &b)
{
    return a.date == b.date && a.time == b.time && a.timespan == b.timespan && a.project == b.project &&
           a.subproject == b.subproject && a.workpackage == b.workpackage && a.text == b.text;
}

// If the opened entry has id 7 and 08:00, a current id 7 at 08:15 gives Changed, and a list
// without id 7, even an empty one, gives Deleted.
template <typename Entry> EntryChange compare(const Entry &opened, const QVector<Entry> &current)
{
    for (const Entry &entry : current) {
        if (entry.id == opened.id)
            return same(entry, opened) ? EntryChange::Unchanged : EntryChange::Changed;
    }
    return EntryChange::Deleted;
}

// The translation tools cannot extract text from a variable, so each caller marks its literal with
// QT_TRANSLATE_NOOP, using the same context as here.
QString trChange(const char *text)
{
    return QCoreApplication::translate("EntryChange", text);
}

} // namespace

EntryChange entryChange(const Horolan::Booking &opened, const QVector<Horolan::Booking> &current)
{
    return compare(opened, current);
}

EntryChange entryChange(const Horolan::TimeAssignment &opened, const QVector<Horolan::TimeAssignment> &current)
{
    return compare(opened, current);
}

QString bookingChangeReason(EntryChange change)
{
    switch (change) {
    case EntryChange::Unchanged:
        break;
    case EntryChange::Changed:
        return trChange(QT_TRANSLATE_NOOP("EntryChange", "The booking was changed after the dialog opened. Your "
                                                         "values were not saved; the day shows it as it is now."));
    case EntryChange::Deleted:
        return trChange(QT_TRANSLATE_NOOP("EntryChange", "The booking was deleted after the dialog opened. Your "
                                                         "values were not saved; the day shows it as it is now."));
    }
    return QString();
}

QString timeAssignmentChangeReason(EntryChange change)
{
    switch (change) {
    case EntryChange::Unchanged:
        break;
    case EntryChange::Changed:
        return trChange(QT_TRANSLATE_NOOP("EntryChange", "The time assignment was changed after the dialog opened. "
                                                         "Your values were not saved; the day shows it as it is now."));
    case EntryChange::Deleted:
        return trChange(QT_TRANSLATE_NOOP("EntryChange", "The time assignment was deleted after the dialog opened. "
                                                         "Your values were not saved; the day shows it as it is now."));
    }
    return QString();
}
