#pragma once

#include "horolan.h"
#include "keptpress.h"

#include <QString>
#include <QVector>

// One request that a kept press still has to send.
struct ReplayStep
{
    enum class Kind
    {
        CreateBooking,
        FinishTimeAssignment,
        CreateTimeAssignment
    };
    Kind kind = Kind::CreateBooking;
    // CreateBooking: date, time and type. FinishTimeAssignment: the running entry with its new timespan.
    // CreateTimeAssignment: the new entry (no number yet).
    Horolan::Booking booking;
    Horolan::TimeAssignment timeAssignment;
};

struct ReplayPlan
{
    // Empty without a refusal: the server has the whole press already.
    QVector<ReplayStep> steps;
    // Why the day on the server does not allow the press; the press is parked then.
    QString refusal;
};

// What became of a lost write (see LostWrite), judged from its day's lists.
enum class LostOutcome
{
    Applied,  // the server has it: the plan goes on from there
    Missing,  // the server could have finished it and has not: it is planned again
    Undecided // not on the server, but it may still be carried out: nothing is sent yet
};

// `askedAt`: when the reload that gave these lists was asked for; `workingTimeMs`: how long the server
// may be carrying out a request after the client gave up on it (Horolan::serverWorkingTime).
LostOutcome judgeLost(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, const QDateTime &askedAt,
                      int workingTimeMs);
// The first moment a reload can decide about the press's lost write.
QDateTime decidableFrom(const LostWrite &lost, int workingTimeMs);
// The record of `step` sent at `sentAt` whose answer was lost.
LostWrite lostWrite(const ReplayStep &step, const QDateTime &sentAt);

// What `press` still has to send, given its day as the server has it now. Steps the server has already
// carried out (an answer lost after the request was applied) are recognised by their date, time and type
// and not sent again; a running time assignment is finished with the time since its real start.
// `anyway`: the user chose to send a parked press as it was pressed: its kind, time and values through the
// requests a fresh press at that time sends, without guessing at parts already sent. Either way the day
// check judges the day as it would be afterwards, and a plan that leaves it inconsistent, or that would
// finish a time assignment across an entry the press did not make, is refused.
ReplayPlan planReplay(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway = false);

// The day as it is once `plan` has been sent. New entries are numbered from `*nextId` downwards (it stays
// negative), so they are never taken for the server's.
void applyReplay(const ReplayPlan &plan, QVector<Horolan::Booking> *bookings,
                 QVector<Horolan::TimeAssignment> *timeAssignments, int *nextId);

// The day with every waiting press of `presses` for `date` applied in press order, as the window shows
// it; a press the day does not allow is left out and reported in `refused` (its id and the reason).
void applyKept(const QVector<KeptPress> &presses, const QDate &date, QVector<Horolan::Booking> *bookings,
               QVector<Horolan::TimeAssignment> *timeAssignments, QVector<QPair<QString, QString>> *refused = nullptr);
