// The file of kept presses: written whole for the user alone, read back in press order, one run at a time,
// and a damaged, cut-short or later file moved aside with whatever could be read.

#include "pendingstore.h"

#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include "fulldisk.h"

#include <sys/stat.h>
#endif

namespace {

// Only id, sequence and time vary; the rest is fixed, so a press read back can be compared with a
// newly made one.
KeptPress kept(const QString &id, qint64 sequence, const QTime &time)
{
    KeptPress p;
    p.id = id;
    p.sequence = sequence;
    p.kind = KeptPress::Kind::Start;
    p.date = QDate(2026, 3, 2);
    p.time = time;
    p.project = QStringLiteral("P1");
    // The quotes and the line break have to be escaped in the file, where a press takes exactly
    // one line.
    p.text = QStringLiteral("Zeile \"eins\"\nzwei");
    p.pressedAt = QDateTime(QDate(2026, 3, 2), time, Qt::UTC);
    return p;
}

QStringList ids(const QVector<KeptPress> &presses)
{
    QStringList result;
    for (const KeptPress &p : presses)
        result << p.id;
    return result;
}

} // namespace

class TestPendingStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void damaged_data();
    void damaged();
    void oneRunAtATime();
    void unwritable();
    void orderIsKept();
    void privateUnderAnyUmask();
    void fullDiskNamed();
};

// Press order is the sequence, not the wall clock: a press made after the clock was set back stays last.
void TestPendingStore::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.jsonl"));
    {
        PendingStore store(path);
        QVERIFY(store.open());
        QVERIFY(store.add(kept(QStringLiteral("a"), store.nextSequence(), QTime(9, 0))));
        KeptPress second = kept(QStringLiteral("b"), store.nextSequence(), QTime(10, 0));
        second.pressedAt = second.pressedAt.addSecs(-7200);
        second.parked = true;
        second.parkedReason = QStringLiteral("Not clocked in.");
        QVERIFY(store.add(second));
        QVERIFY(store.add(kept(QStringLiteral("c"), store.nextSequence(), QTime(11, 0))));
        QVERIFY(store.remove(QStringLiteral("c")));
        KeptPress first = store.presses().at(0);
        first.lost.kind = LostWrite::Kind::FinishTimeAssignment;
        first.lost.sentAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 30, 250), Qt::UTC);
        first.lost.entry = 77;
        first.lost.timespan = QTime(1, 30);
        QVERIFY(store.update(first));
    }
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    PendingStore store(path);
    QVERIFY(store.open());
    QCOMPARE(store.problem(), QString());
    QCOMPARE(ids(store.presses()), (QStringList{"a", "b"}));
    QCOMPARE(store.waitingCount(), 1);
    QCOMPARE(store.parkedCount(), 1);
    const KeptPress &b = store.presses().at(1);
    QCOMPARE(b.time, QTime(10, 0));
    QCOMPARE(b.parkedReason, QStringLiteral("Not clocked in."));
    QCOMPARE(store.presses().at(0).text, kept(QString(), 0, QTime()).text);
    // The lost write survives a restart: it is never sent again on the strength of a run's memory.
    const LostWrite &lost = store.presses().at(0).lost;
    QCOMPARE(lost.kind, LostWrite::Kind::FinishTimeAssignment);
    QCOMPARE(lost.sentAt, QDateTime(QDate(2026, 3, 2), QTime(9, 0, 30, 250), Qt::UTC));
    QCOMPARE(lost.entry, 77);
    QCOMPARE(lost.timespan, QTime(1, 30));
    QCOMPARE(b.lost.kind, LostWrite::Kind::None);
    QCOMPARE(store.nextSequence(), qint64(3));
}

// Each row gives the file's bytes, the ids that must still be readable and the problem to be
// reported, empty for none.
void TestPendingStore::damaged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("readable");
    QTest::addColumn<QString>("problem");
    // A header line with the format number, then one line for each press. The damaged variants are
    // cut from this, so they follow the encoder.
    const QByteArray whole = PendingStore::encode({kept("a", 1, QTime(9, 0)), kept("b", 2, QTime(10, 0))});
    const QString damagedText = QStringLiteral("The file of presses not yet sent was damaged or cut short.");
    QTest::newRow("whole") << whole << QStringList{"a", "b"} << QString();
    // The missing 20 bytes all belong to b's line, so only a survives.
    QTest::newRow("cut in the last line") << whole.left(whole.size() - 20) << QStringList{"a"} << damagedText;
    QTest::newRow("cut after a line break")
        << whole.left(whole.indexOf('\n') + 1) + "{" << QStringList{} << damagedText;
    QByteArray middle = whole;
    // Lands between the header and a. Reading has to go on after a bad line, not stop at it.
    middle.insert(whole.indexOf('\n') + 1, "garbage\n");
    QTest::newRow("a damaged line") << middle << QStringList{"a", "b"} << damagedText;
    QTest::newRow("no header") << whole.mid(whole.indexOf('\n') + 1) << QStringList{"a", "b"} << damagedText;
    // The length is given because the text starts with a zero byte and would otherwise count as
    // empty: 3 bytes plus the 7 of "garbage".
    QTest::newRow("binary") << QByteArray("\x00\xff\x13garbage", 10) << QStringList{} << damagedText;
    QByteArray future = whole;
    // The presses are still read; only the reported problem differs from damage.
    future.replace("{\"format\":1}", "{\"format\":7}");
    QTest::newRow("later version") << future << QStringList{"a", "b"}
                                   << "The file of presses not yet sent was written by a later version.";
}

void TestPendingStore::damaged()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, readable);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.jsonl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    auto store = std::make_unique<PendingStore>(path);
    // open() succeeds even for a damaged file; the damage is reported by problem() alone.
    QVERIFY(store->open());
    QCOMPARE(store->problem(), problem);
    QCOMPARE(ids(store->presses()), readable);
    if (problem.isEmpty()) {
        QCOMPARE(store->movedTo(), QString());
        return;
    }
    // Moved aside as it was, never deleted; what was read is in a fresh file, read cleanly next time.
    QFile aside(store->movedTo());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), content);
    // The new store is constructed while the old one still exists, but the assignment destroys the
    // old one before open() needs the file.
    store = std::make_unique<PendingStore>(path);
    QVERIFY(store->open());
    QCOMPARE(store->problem(), QString());
    QCOMPARE(ids(store->presses()), readable);
}

// The first store holds the file for as long as it lives. A refused store takes no presses, yet
// the same object can open once the first is gone.
void TestPendingStore::oneRunAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.jsonl"));
    auto first = std::make_unique<PendingStore>(path);
    QVERIFY(first->open());
    PendingStore second(path);
    QVERIFY(!second.open());
    QVERIFY(!second.add(kept("a", 1, QTime(9, 0))));
    first.reset();
    QVERIFY(second.open());
}

// A folder in the file's place: nothing can be saved there, not even by root, and the list stays as it was.
void TestPendingStore::unwritable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.jsonl"));
    PendingStore store(path);
    QVERIFY(store.open());
    QVERIFY(store.add(kept("a", 1, QTime(9, 0))));
    QVERIFY(QFile::remove(path));
    // Creates a directory named like the file, which blocks writing whatever the user's rights
    // are.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!store.add(kept("b", 2, QTime(10, 0))));
    // A press that could not be written must not stay in memory either, or it would vanish at the
    // next start.
    QCOMPARE(ids(store.presses()), QStringList{"a"});
}

// A parked press holds back the presses after it: they are neither sent nor counted as waiting.
void TestPendingStore::orderIsKept()
{
    QTemporaryDir dir;
    PendingStore store(dir.filePath(QStringLiteral("pending.jsonl")));
    QVERIFY(store.open());
    for (const QString &id : {"a", "b", "c", "d"})
        QVERIFY(store.add(kept(id, store.nextSequence(), QTime(9, 0))));
    KeptPress b = store.presses().at(1);
    b.parked = true;
    QVERIFY(store.update(b));
    QCOMPARE(ids(store.sendable()), QStringList{"a"});
    QCOMPARE(store.waitingCount(), 1);
    QCOMPARE(store.parkedCount(), 1);
    QCOMPARE(store.behindParkedCount(), 2);
    QVERIFY(!store.behindParked("a"));
    QVERIFY(!store.behindParked("b"));
    QVERIFY(store.behindParked("c"));
    QVERIFY(store.behindParked("d"));
    QVERIFY(store.remove("b"));
    QCOMPARE(ids(store.sendable()), (QStringList{"a", "c", "d"}));
    QCOMPARE(store.behindParkedCount(), 0);
}

// The data folder made for the file and the lock are the user's alone, whatever the umask.
void TestPendingStore::privateUnderAnyUmask()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data/Horolan"));
    const mode_t before = ::umask(0);
    PendingStore store(folder + QStringLiteral("/pending.jsonl"));
    const bool opened = store.open();
    ::umask(before);
    QVERIFY(opened);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(folder) & others, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("data"))) & others, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(store.path() + QStringLiteral(".lock")) & others, QFileDevice::Permissions());
#else
    QSKIP("umask is a Unix notion");
#endif
}

// No room for the lock (a file size limit of zero acts as a full disk, for root too): the log names that,
// not another run.
void TestPendingStore::fullDiskNamed()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    PendingStore store(dir.filePath(QStringLiteral("pending.jsonl")));
    testsupport::FullDisk full;
    QVERIFY(full.held());
    const bool opened = store.open();
    full.end();
    QVERIFY(!opened);
    QVERIFY2(!store.openFailure().contains(QStringLiteral("another run")), qPrintable(store.openFailure()));
    QVERIFY2(store.openFailure().contains(QStringLiteral("too large"), Qt::CaseInsensitive),
             qPrintable(store.openFailure()));
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestPendingStore)
#include "tst_pendingstore.moc"
