// The range lane against the stand-in: loads of one context coalesce to the newest, and a range load
// never overlaps the day's own load of the same endpoints.

#include "../client/operations.h"
#include "rangeloader.h"
#include "testsupport.h"

#include <QtTest>

#include <memory>

class TestRangeLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newestLoadAnswers();
    void waitsForTheDayLoads();

private:
    std::unique_ptr<testsupport::Standin> m_standin;
    std::unique_ptr<Horolan> m_client;
    int m_userId = 0;
};

void TestRangeLoader::init()
{
    m_standin = std::make_unique<testsupport::Standin>();
    m_client = std::make_unique<Horolan>(m_standin->baseUrl());
    QVERIFY(clienttest::signIn(*m_client));
    QSignalSpy info(m_client.get(), &Horolan::userInfoFinished);
    QVERIFY(m_client->doUserInfo());
    QVERIFY(info.wait(testsupport::WaitMs));
    m_userId = info.first().at(2).value<Horolan::UserInfo>().userId;
    // Slow enough that the loads below are asked for while earlier ones are out.
    m_standin->server().setLatency(100);
}

void TestRangeLoader::cleanup()
{
    m_client.reset();
    m_standin.reset();
}

// Three weeks asked for in quick succession: only the last answers, with its own entries, and nothing
// is refused; another context's load is not replaced.
void TestRangeLoader::newestLoadAnswers()
{
    RangeLoader loader(*m_client);
    QObject week;
    QObject exporter;
    QVector<RangeLoader::Result> answers;
    QVector<RangeLoader::Result> exports;
    const QDate monday(2026, 10, 19);
    for (int i = 0; i < 3; ++i) {
        loader.load(m_userId, monday.addDays(7 * i), monday.addDays(7 * i + 6), &week,
                    [&answers](const RangeLoader::Result &result) { answers.append(result); });
        if (i == 0)
            loader.load(m_userId, monday, monday.addDays(30), &exporter,
                        [&exports](const RangeLoader::Result &result) { exports.append(result); });
    }
    QTRY_VERIFY(!loader.busy());
    QCOMPARE(exports.size(), 1);
    QVERIFY2(exports.first().success, qPrintable(exports.first().message));
    QCOMPARE(answers.size(), 1);
    QVERIFY2(answers.first().success, qPrintable(answers.first().message));
    QCOMPARE(answers.first().start, monday.addDays(14));
}

// The day's load goes first; the range's requests leave only once both of the day's are answered.
void TestRangeLoader::waitsForTheDayLoads()
{
    RangeLoader loader(*m_client);
    bool overlapped = false;
    connect(m_client.get(), &Horolan::getBookingsFinished, this,
            [&]() { overlapped = overlapped || m_client->rangeLoadsPending(); });
    connect(m_client.get(), &Horolan::getTimeAssignmentsFinished, this,
            [&]() { overlapped = overlapped || m_client->rangeLoadsPending(); });
    connect(m_client.get(), &Horolan::getRangeBookingsFinished, this,
            [&]() { overlapped = overlapped || m_client->dayLoadsPending(); });
    const QDate day(2026, 10, 21);
    QVERIFY(m_client->doGetBookings(m_userId, day, day));
    QVERIFY(m_client->doGetTimeAssignments(m_userId, day, day));
    int answered = 0;
    loader.load(m_userId, day.addDays(-2), day.addDays(4), this, [&](const RangeLoader::Result &result) {
        QVERIFY2(result.success, qPrintable(result.message));
        ++answered;
    });
    QVERIFY(!m_client->rangeLoadsPending());
    QTRY_COMPARE(answered, 1);
    QVERIFY(!overlapped);

    // A day load asked for while the range's are out is the day's business; the next range load waits again.
    loader.load(m_userId, day, day.addDays(6), this, [&](const RangeLoader::Result &) { ++answered; });
    QVERIFY(m_client->rangeLoadsPending());
    QVERIFY(m_client->doGetBookings(m_userId, day, day));
    loader.load(m_userId, day.addDays(7), day.addDays(13), this, [&](const RangeLoader::Result &result) {
        QCOMPARE(result.start, day.addDays(7));
        answered += 10;
    });
    QTRY_COMPARE(answered, 11);
}

QTEST_GUILESS_MAIN(TestRangeLoader)
#include "tst_rangeloader.moc"
