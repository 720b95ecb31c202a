// The file of kept presses: written whole for the user alone, read back in press order, one run at a time,
// and a damaged, cut-short or later file moved aside with whatever could be read.

#include "pendingstore.h"

#include <QTemporaryDir>
#include <QtTest>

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
};

// Press order is the sequence, not the wall clock: a press made after the clock was set back stays last.
void TestPendingStore::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.jsonl"));
    {
        // The inner scope ends this store before the file is opened again below; while it lives, a
        // second open() is refused.
        PendingStore store(path);
        QVERIFY(store.open());
        QVERIFY(store.add(kept(QStringLiteral("a"), store.nextSequence(), QTime(9, 0))));
        KeptPress second = kept(QStringLiteral("b"), store.nextSequence(), QTime(10, 0));
        // Moves the press time from 10:00 to 08:00, before a's 09:00. Sorting by clock would give
        // b, a.
        second.pressedAt = second.pressedAt.addSecs(-7200);
        second.parked = true;
        second.parkedReason = QStringLiteral("Not clocked in.");
        QVERIFY(store.add(second));
        QVERIFY(store.add(kept(QStringLiteral("c"), store.nextSequence(), QTime(11, 0))));
        QVERIFY(store.remove(QStringLiteral("c")));
    }
    // On Unix Qt reports the current user's rights in addition to the owner's, so those bits are
    // masked out. What is left must be exactly the owner's, with nothing for group or others.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    PendingStore store(path);
    QVERIFY(store.open());
    QCOMPARE(store.problem(), QString());
    QCOMPARE(ids(store.presses()), (QStringList{"a", "b"}));
    // A parked press does not count as waiting: a is the one waiting, b the one parked.
    QCOMPARE(store.waitingCount(), 1);
    QCOMPARE(store.parkedCount(), 1);
    const KeptPress &b = store.presses().at(1);
    QCOMPARE(b.time, QTime(10, 0));
    QCOMPARE(b.parkedReason, QStringLiteral("Not clocked in."));
    QCOMPARE(store.presses().at(0).text, kept(QString(), 0, QTime()).text);
    // Counting goes on from the highest number kept, which is b's 2, as c has been removed.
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

QTEST_GUILESS_MAIN(TestPendingStore)
#include "tst_pendingstore.moc"
