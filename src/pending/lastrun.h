#pragma once

#include "horolan.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

// What the last run that signed in knew: enough to open the window while the server cannot be reached.
// One small JSON file in the application's data location, readable by the user alone, no password in it.
// It is made at a successful sign-in and removed after a refused one.
struct LastRun
{
    static constexpr int Format = 1;

    QString url;
    QString username;
    Horolan::UserInfo userInfo;
    QVector<Horolan::Project> projects;
    // The entries of the last day loaded that was today then.
    QDate day;
    QVector<Horolan::Booking> bookings;
    QVector<Horolan::TimeAssignment> timeAssignments;

    // "last-run.json" in the application's data location, or the path set below (empty: the default).
    static QString defaultPath();
    static void setDefaultPath(const QString &path);

    // Nothing when there is no file, or it cannot be read.
    static std::optional<LastRun> read();
    bool write() const;
    static void forget();

    // A sign-in succeeded: a new file for another server or user, the rest kept otherwise.
    static void signedIn(const QString &url, const QString &username, const Horolan::UserInfo &userInfo);
    // After a successful load; nothing is written before a sign-in, nor when nothing changed.
    static void projectsLoaded(const QVector<Horolan::Project> &projects);
    static void bookingsLoaded(const QDate &day, const QVector<Horolan::Booking> &bookings);
    static void timeAssignmentsLoaded(const QDate &day, const QVector<Horolan::TimeAssignment> &timeAssignments);

    QByteArray encode() const;
    static std::optional<LastRun> decode(const QByteArray &content);
};
