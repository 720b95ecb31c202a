#pragma once

#include "keptpress.h"

#include <QLockFile>
#include <QString>
#include <QVector>

#include <memory>

// The durable list of kept presses: one file, written whole and synced before a write is reported done,
// readable by the user alone, locked while a run uses it so that a second run never sends the same press.
// One JSON object a line after a header line, so that a truncated or damaged file still gives up every
// whole line.
class PendingStore
{
public:
    static constexpr int Format = 1;

    explicit PendingStore(const QString &path);
    ~PendingStore();
    PendingStore(const PendingStore &) = delete;
    PendingStore &operator=(const PendingStore &) = delete;

    // "pending-presses.jsonl" in the application's data location, or the path set below.
    static QString defaultPath();
    // For tests and tools that run beside each other: a file of their own (empty: the data location's).
    static void setDefaultPath(const QString &path);

    // Takes the lock and reads the file. False when another run holds it (or the lock cannot be made):
    // then nothing is kept and nothing is written.
    bool open();
    bool isOpen() const { return m_open; }
    // After a failed open(): why, for the log (another run holds the file, or the real reason the lock
    // could not be made, such as a full disk).
    QString openFailure() const { return m_openFailure; }

    // Makes the folders of `folder` that are missing; those made here are the user's alone (whatever the
    // umask says). False when it cannot be made.
    static bool makePrivateFolder(const QString &folder);
    QString path() const { return m_path; }

    // After open(): a sentence for the user when the file could not be read whole (truncated, damaged, of
    // a later version), and the name it was moved aside to. Empty when it was read cleanly.
    QString problem() const { return m_problem; }
    QString movedTo() const { return m_movedTo; }

    // In press order.
    const QVector<KeptPress> &presses() const { return m_presses; }
    // Order is kept: the presses before the first parked one are sent; those after it wait behind it
    // until it is sent, edited or discarded.
    QVector<KeptPress> sendable() const;
    int waitingCount() const; // sendable().size()
    int parkedCount() const;
    int behindParkedCount() const;
    bool behindParked(const QString &id) const;

    // The next number in press order and a fresh id.
    qint64 nextSequence() const;
    static QString newId();

    // Each change is on disk when it returns true; on false the list is as it was.
    bool add(const KeptPress &press);
    bool update(const KeptPress &press);
    bool remove(const QString &id);

    // For the file's format and for tests.
    static QByteArray encode(const QVector<KeptPress> &presses);
    // False when anything could not be read; `presses` then holds what could.
    static bool decode(const QByteArray &content, QVector<KeptPress> *presses, bool *futureVersion);

private:
    bool write(const QVector<KeptPress> &presses);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_open = false;
    QString m_problem;
    QString m_openFailure;
    QString m_movedTo;
    QVector<KeptPress> m_presses;
};
