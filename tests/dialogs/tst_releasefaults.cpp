// The update check's request against every way the release list can fail: the warning line, one answer
// only, no notice, and a next check that finds a release once the service behaves. The request goes
// through the client's access manager, as in the program, so it ends within the client's limit.

#include "horolan.h"
#include "horolansettings.h"
#include "testsupport.h"
#include "updatedialog.h"

#include <QLabel>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// A test row carries one of these values, and faults() turns it into a scripted answer, a closed
// port or a shorter time limit.
enum class Fault
{
    Refused,
    Status500,
    Status401,
    NoJson,
    Object,
    ArrayOfNonObjects,
    TagsNotStrings,
    DroppedMidBody,
    Silent
};

// Qt's message handler is a plain function without a context pointer, so its state has to be
// global. Qt may call it from any thread, hence the lock around the list.
QMutex logMutex;
QStringList loggedWarnings;
QtMessageHandler previousHandler = nullptr;

// Only warnings are kept, but every message goes on to the previous handler, so the test framework
// still logs it. The lock is released before that call.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        QMutexLocker lock(&logMutex);
        loggedWarnings << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Collects the warning lines written while it lives.
class WarningLog
{
public:
    // Instances must not overlap: a second one would save collectWarnings itself as the previous
    // handler, and the next message would recurse without end.
    WarningLog()
    {
        QMutexLocker lock(&logMutex);
        loggedWarnings.clear();
        previousHandler = qInstallMessageHandler(collectWarnings);
    }
    ~WarningLog() { qInstallMessageHandler(previousHandler); }
    QStringList messages() const
    {
        QMutexLocker lock(&logMutex);
        return loggedWarnings;
    }
};

// Port 0 lets the system pick a free port. It has to be read before close(), after which
// serverPort() gives 0. Nothing listens there afterwards, so a connection is refused.
quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A list that would offer 1.3, long enough to be cut in half.
std::string offeringList()
{
    return "[{\"tag_name\":\"1.3\",\"html_url\":\"https://example.org/1.3\",\"body\":\"" + std::string(4000, 'x') +
           "\"}]";
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestReleaseFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();

private:
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

void TestReleaseFaults::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-releasefaults"));
    // The running version that the offered 1.3 is compared with.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    // Lets QSignalSpy record the reply argument of finished().
    qRegisterMetaType<QNetworkReply *>();
}

void TestReleaseFaults::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("warning"); // a pattern; empty: no warning, the dialog goes away

    QTest::newRow("connection refused") << Fault::Refused
                                        << "^request error ConnectionRefusedError \"Connection refused\"$";
    QTest::newRow("HTTP 500") << Fault::Status500 << "^request error InternalServerError \".+\"$";
    QTest::newRow("HTTP 401") << Fault::Status401 << "^request error AuthenticationRequiredError \".+\"$";
    QTest::newRow("no JSON") << Fault::NoJson << "^parse error \\d+ \".+\"$";
    QTest::newRow("object") << Fault::Object << "^document is not an array!$";
    // This list and the next one parse as arrays but hold nothing to offer, so the check ends
    // without a warning and the dialog is deleted instead of staying hidden.
    QTest::newRow("array of non-objects") << Fault::ArrayOfNonObjects << "";
    QTest::newRow("tag_name not strings") << Fault::TagsNotStrings << "";
    QTest::newRow("dropped mid-body") << Fault::DroppedMidBody << "^request error RemoteHostClosedError \".+\"$";
    QTest::newRow("no answer") << Fault::Silent << "^request error OperationCanceledError \".+\"$";
}

void TestReleaseFaults::faults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, warning);

    testsupport::Standin standin;
    standin::Server &server = standin.server();
    Horolan client(standin.baseUrl());
    HorolanSettings settings;
    settings.clear();
    const QString releasesUrl = QStringLiteral("http://127.0.0.1:%1/releases").arg(standin.server().port());
    settings.setValue(QStringLiteral("releasesUrl"), releasesUrl);
    QWidget window;

    standin::Override scripted;
    switch (fault) {
    case Fault::Refused:
        settings.setValue(QStringLiteral("releasesUrl"),
                          QStringLiteral("http://127.0.0.1:%1/releases").arg(deadPort()));
        break;
    case Fault::Status500:
        scripted.status = 500;
        // The body would offer 1.3 if it were evaluated, so a dialog that stays hidden shows that
        // the status decides.
        scripted.body = offeringList();
        break;
    case Fault::Status401:
        scripted.status = 401;
        scripted.body = offeringList();
        break;
    case Fault::NoJson:
        scripted.body = "<html>rate limited</html>";
        scripted.contentType = "text/html";
        break;
    case Fault::Object:
        scripted.body = R"({"tag_name":"1.3","html_url":"https://example.org/1.3","body":"Release 1.3"})";
        break;
    case Fault::ArrayOfNonObjects:
        // The inner array does hold an object tagged 1.3, but only top-level elements may count.
        scripted.body = R"(["1.3", 1.3, null, true, [{"tag_name":"1.3"}]])";
        break;
    case Fault::TagsNotStrings:
        scripted.body = R"([{"tag_name":1.3,"body":"a"},{"tag_name":["1.3"]},{"tag_name":{"v":"1.3"}}])";
        break;
    case Fault::DroppedMidBody:
        scripted.body = offeringList();
        scripted.dropMidBody = true;
        break;
    case Fault::Silent:
        scripted.neverAnswer = true;
        // Nothing but this limit ends the request, which then finishes with
        // OperationCanceledError.
        client.setTransferTimeout(300);
        break;
    }
    if (fault != Fault::Refused)
        server.pushOverride(standin::Operation::Releases, scripted);

    // Must exist before the dialog, whose constructor starts the request. It lives for the whole
    // row and so counts the answers to both checks.
    QSignalSpy answered(client.manager(), &QNetworkAccessManager::finished);
    QPointer<UpdateDialog> dialog;
    QStringList warnings;
    {
        WarningLog log;
        dialog = new UpdateDialog(settings, client.manager(), &window);
        QVERIFY(answered.wait(testsupport::WaitMs));
        // Long enough for a second answer, or a limit firing after the first one, to show up.
        QTest::qWait(500);
        // A dialog that was scheduled with deleteLater() is really gone after this, so the
        // QPointer can tell deletion from hiding.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        warnings = log.messages();
    }

    QCOMPARE(answered.size(), 1);
    if (warning.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY(dialog.isNull());
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(QRegularExpression(warning).match(warnings.first()).hasMatch(), qPrintable(warnings.first()));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
    }
    // Neither a failed check nor one without an offer may leave a date behind.
    QVERIFY(!settings.contains(QStringLiteral("lastUpdateCheck")));

    // The next check, with the service behaving, offers 1.3.
    server.clearOverrides();
    // Without this, the 300 ms of the silent row would also apply to the second check.
    client.setTransferTimeout(Horolan::DefaultTransferTimeout);
    server.setReleases({{"1.3", "https://example.org/1.3", "Release 1.3"}});
    // The refused row had put the dead port here.
    settings.setValue(QStringLiteral("releasesUrl"), releasesUrl);
    const QPointer<UpdateDialog> next = new UpdateDialog(settings, client.manager(), &window);
    QTRY_VERIFY(next && next->isVisible());
    QCOMPARE(next->findChild<QLabel *>(QStringLiteral("labelDescription"))->text(), QStringLiteral("Release 1.3"));
    // One answer for each check. A late second answer to the first request would make it 3.
    QCOMPARE(answered.size(), 2);
}

QTEST_MAIN(TestReleaseFaults)
#include "tst_releasefaults.moc"
