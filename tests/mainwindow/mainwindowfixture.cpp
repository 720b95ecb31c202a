#include "mainwindowfixture.h"

#include "accessibility.h"
#include "bookingstrip.h"
#include "clock.h"
#include "pendingstore.h"
#include "startup.h"
#include "timeassignmentstrip.h"

#include <QLabel>
#include <QMutex>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>

namespace mwtest {

namespace {
Fixture *currentFixture = nullptr;
}

QObject *answerScope()
{
    if (!currentFixture)
        qFatal("an answer was scheduled outside a fixture's lifetime");
    return &currentFixture->scope;
}

void whenMenu(const QString &choice, QStringList *entries)
{
    testsupport::whenShown(
        answerScope(), []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [choice, entries](QWidget *widget) {
            auto *menu = static_cast<QMenu *>(widget);
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (entries)
                    *entries << action->text();
                if (action->text() == choice)
                    chosen = action;
            }
            if (entries && menu->activeAction())
                *entries << QStringLiteral("(preselected)");
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        },
        "whenMenu: no menu appeared");
}

std::unique_ptr<testsupport::TempSettingsLocation> startTestCase(const QString &applicationName)
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(applicationName);
    auto location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
    installAccessibility();
    return location;
}

FixedClock::FixedClock(const QTime &time) : m_day(QDate::currentDate())
{
    set(time);
}

FixedClock::~FixedClock()
{
    Clock::setFixed(QDateTime());
}

void FixedClock::set(const QTime &time)
{
    Clock::setFixed(QDateTime(m_day, time));
}

void FixedClock::set(int days, const QTime &time)
{
    Clock::setFixed(QDateTime(m_day.addDays(days), time));
}

Fixture::Fixture()
{
    currentFixture = this;
    PendingStore::setDefaultPath(pendingFolder.filePath(QStringLiteral("pending-presses.jsonl")));
    standin = std::make_unique<testsupport::Standin>();
    standin->server().clearEntries();
    standin->server().clearProjects();
    standin->server().addProject("P1", "Alpha");
    standin->server().addProject("P2", "Beta");

    settings = std::make_unique<HorolanSettings>();
    settings->clear();
    // Tests that do not look at the update notice keep it away; none of them reaches the internet.
    settings->setLastUpdateCheck(QDate::currentDate().addDays(1));
    settings->setValue(QStringLiteral("releasesUrl"),
                       QStringLiteral("http://127.0.0.1:%1/releases").arg(standin->server().port()));

    horolan = std::make_unique<Horolan>(standin->baseUrl());
    horolan->setTransferTimeout(2 * testsupport::WaitMs);
    boxes = std::make_unique<BoxWatcher>();
}

Fixture::~Fixture()
{
    window.reset();
    horolan.reset();
    boxes.reset();
    standin.reset();
    PendingStore::setDefaultPath(QString());
    currentFixture = nullptr;
}

bool Fixture::signIn()
{
    bool done = false, ok = false;
    const auto step = [&](auto signal, auto send) {
        done = ok = false;
        auto connection = QObject::connect(horolan.get(), signal, [&](bool success) {
            done = true;
            ok = success;
        });
        send();
        (void)QTest::qWaitFor([&]() { return done; }, testsupport::WaitMs);
        QObject::disconnect(connection);
        return ok;
    };
    if (!step(&Horolan::loginPageFinished, [&]() { horolan->doLoginPage(); }))
        return false;
    if (!step(&Horolan::loginFinished,
              [&]() { horolan->doLogin(QString::fromLatin1(standin::DemoUsername), standin::DemoPassword); }))
        return false;
    done = ok = false;
    auto connection = QObject::connect(horolan.get(), &Horolan::userInfoFinished,
                                       [&](bool success, const QString &, const Horolan::UserInfo &info) {
                                           done = true;
                                           ok = success;
                                           user = info;
                                       });
    horolan->doUserInfo();
    (void)QTest::qWaitFor([&]() { return done; }, testsupport::WaitMs);
    QObject::disconnect(connection);
    return ok;
}

void Fixture::createWindow()
{
    window = std::make_unique<MainWindow>(*settings, *horolan, user);
    window->show();
}

bool Fixture::waitIdle(bool report, int timeoutMs)
{
    QAction *refresh = child<QAction>("actionRefresh");
    QAction *auswertung = child<QAction>("actionAuswertung");
    return QTest::qWaitFor([&]() { return refresh->isEnabled() && (!report || auswertung->isEnabled()); }, timeoutMs);
}

void Fixture::pressAt(const char *button, const QTime &time)
{
    child<QTimeEdit>("timeEditTime")->setTime(time);
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
}

int Fixture::bookingStrips() const
{
    return child<QWidget>("scrollAreaWidgetContents")->findChildren<BookingStrip *>().size();
}

int Fixture::timeAssignmentStrips() const
{
    return child<QWidget>("scrollAreaWidgetContents")->findChildren<TimeAssignmentStrip *>().size();
}

QStringList Fixture::timelineLabels() const
{
    QStringList texts;
    for (QLabel *label :
         child<QWidget>("scrollAreaWidgetContents")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

int Fixture::today()
{
    return Clock::now().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

QDate Fixture::date(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int addBooking(standin::Server &server, int date, int time, const char *type)
{
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = date;
    booking.time = time;
    booking.type = type;
    return server.addBooking(booking);
}

int addTimeAssignment(standin::Server &server, int date, int time, int timespan, const char *project,
                      const char *subproject, const char *workpackage, const char *text)
{
    standin::StoredTimeAssignment timeAssignment;
    timeAssignment.persNr = standin::DemoPersNr;
    timeAssignment.date = date;
    timeAssignment.time = time;
    timeAssignment.timespan = timespan;
    timeAssignment.project = project;
    timeAssignment.subproject = subproject;
    timeAssignment.workpackage = workpackage;
    timeAssignment.text = text;
    return server.addTimeAssignment(timeAssignment);
}

namespace {

QtMessageHandler previousHandler = nullptr;
QMutex logMutex;
QStringList loggedWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        QMutexLocker lock(&logMutex);
        loggedWarnings << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

WarningLog::WarningLog()
{
    loggedWarnings.clear();
    previousHandler = qInstallMessageHandler(collectWarnings);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previousHandler);
}

int WarningLog::count(const QString &message) const
{
    QMutexLocker lock(&logMutex);
    return loggedWarnings.count(message);
}

QStringList WarningLog::messages() const
{
    QMutexLocker lock(&logMutex);
    return loggedWarnings;
}

QString hhmmss(int value)
{
    return QString::asprintf("%06d", value);
}

QStringList storedBookings(standin::Server &server)
{
    auto bookings = server.bookings(standin::DemoPersNr);
    std::sort(bookings.begin(), bookings.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    QStringList result;
    for (const auto &b : bookings)
        result << QString::fromStdString(b.type) + " " + hhmmss(b.time);
    return result;
}

QStringList storedTimeAssignments(standin::Server &server)
{
    auto timeAssignments = server.timeAssignments(standin::DemoPersNr);
    std::sort(timeAssignments.begin(), timeAssignments.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    QStringList result;
    for (const auto &t : timeAssignments)
        result << hhmmss(t.time) + " " + hhmmss(t.timespan) + " " + QString::fromStdString(t.project) + "/" +
                      QString::fromStdString(t.subproject) + "/" + QString::fromStdString(t.workpackage) + "/" +
                      QString::fromStdString(t.text);
    return result;
}

// Seeds today from lines "B K 080000" and "T 000000 040000 P1".
void seed(standin::Server &server, const QStringList &lines)
{
    const int day = Fixture::today();
    for (const QString &line : lines) {
        const QStringList parts = line.split(' ');
        if (parts.at(0) == QLatin1String("B"))
            addBooking(server, day, parts.at(2).toInt(), parts.at(1).toLatin1().constData());
        else
            addTimeAssignment(server, day, parts.at(1).toInt(), parts.at(2).toInt(),
                              parts.at(3).toLatin1().constData());
    }
}

size_t requests(standin::Server &server, standin::Operation operation)
{
    return server.received(operation).size();
}

void serveReport(standin::Server &server, const QByteArray &document)
{
    standin::Override answer;
    answer.body = document.toStdString();
    answer.contentType = "application/pdf";
    server.pushOverride(standin::Operation::ReportDocument, answer);
}

} // namespace mwtest
