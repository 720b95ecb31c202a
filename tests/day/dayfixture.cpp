#include "dayfixture.h"

#include "pendingstore.h"
#include "reminders.h"

#include <QTest>

namespace daytest {

QString MemorySettings::username() const
{
    return QString::fromLatin1(standin::DemoUsername);
}

QString MemorySettings::password() const
{
    return QString::fromLatin1(standin::DemoPassword);
}

ReminderSettings MemorySettings::reminderSettings() const
{
    return ReminderSettings();
}

void DayTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(m_applicationName);
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
}

void DayTest::init()
{
    f = std::make_unique<DayFixture>();
    // If the sign-in fails, the test function is not run at all.
    QVERIFY(f->signIn());
}

void DayTest::cleanup()
{
    f.reset();
}

DayFixture::DayFixture()
{
    // Set before an engine exists, so that kept presses go to this fixture's temporary folder and
    // cannot turn up in another test.
    PendingStore::setDefaultPath(pendingFolder.filePath(QStringLiteral("pending-presses.jsonl")));
    standin = std::make_unique<testsupport::Standin>();
    standin->server().clearEntries();
    // Leaves P1 and P2 as the only projects, so a name such as "P9" is sure to be unknown.
    standin->server().clearProjects();
    standin->server().addProject("P1", "Alpha");
    standin->server().addProject("P2", "Beta");
    settings.m_url = standin->baseUrl();
    horolan = std::make_unique<Horolan>(standin->baseUrl());
    // Twice as long as the helpers wait, so a request without an answer is still pending when a
    // wait gives up.
    horolan->setTransferTimeout(2 * testsupport::WaitMs);
}

DayFixture::~DayFixture()
{
    // Taken down from user to used: the engine refers to the client and the settings, and the
    // client talks to the server.
    engine.reset();
    horolan.reset();
    standin.reset();
    PendingStore::setDefaultPath(QString());
}

bool DayFixture::signIn()
{
    return dayseed::signIn(*horolan, &user);
}

void DayFixture::createEngine()
{
    engine = std::make_unique<DayEngine>(settings, *horolan, user);
    // Connected before start(), so that warnings raised while starting are collected too.
    QObject::connect(engine.get(), &DayEngine::warning, engine.get(),
                     [this](const QString &title, const QString &text) {
                         warnings.append({title, text});
                     });
    engine->start();
}

bool DayFixture::waitSettled(int timeoutMs)
{
    return QTest::qWaitFor(
        [&]() { return !engine->isLoading() && !engine->pressInProgress() && engine->isReadyForCommands(); },
        timeoutMs);
}

std::optional<PressOutcome> DayFixture::run(const Press &press)
{
    std::optional<PressOutcome> outcome;
    engine->press(
        press, [&outcome](const PressOutcome &o) { outcome = o; },
        [this](const QString &sentence, const QString &text) {
            warnings.append({sentence, text});
        });
    // An empty result means that no outcome came in time, which differs from a press that was
    // refused.
    if (!QTest::qWaitFor([&]() { return outcome.has_value(); }, testsupport::WaitMs))
        return std::nullopt;
    return outcome;
}

bool DayFixture::sendAndSettle()
{
    engine->sendKept();
    return QTest::qWaitFor(
               [&]() {
                   // Asked for anew on each round, as there may be no store; without one the wait
                   // runs out and the result is false.
                   PendingStore *store = engine->pendingStore();
                   return store && store->waitingCount() == 0;
               },
               testsupport::WaitMs) &&
           waitSettled();
}

int DayFixture::warningCount(const QString &title) const
{
    int n = 0;
    for (const Warning &warning : warnings)
        n += warning.title == title;
    return n;
}

Press start(const std::optional<QString> &project, const QTime &time)
{
    Press p;
    p.kind = Press::Kind::Start;
    p.project = project;
    p.time = time;
    return p;
}

Press end(const QTime &time)
{
    Press p;
    p.kind = Press::Kind::End;
    p.time = time;
    return p;
}

} // namespace daytest
