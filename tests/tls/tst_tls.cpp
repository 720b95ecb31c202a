// The client over https: a real TLS server (nginx in front of the stand-in) on loopback. A verified
// server signs in; a server whose certificate cannot be verified is refused before anything is sent.
// The update notice's release list follows a redirect only where it stays as safe.

#include "tlsfront.h"

#include <horolan.h>
#include <horolansettings.h>
#include <testsupport.h>
#include <updatedialog.h>

#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TlsFront::Site)

class TlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInOverVerifiedConnection_data();
    void signInOverVerifiedConnection();
    void unverifiableServerRefused_data();
    void unverifiableServerRefused();
    void releaseListRedirects_data();
    void releaseListRedirects();

private:
    QString baseUrl(const QString &host, TlsFront::Site site) const
    {
        return QStringLiteral("https://%1:%2/evoApps/").arg(host).arg(m_front->port(site));
    }

    QTemporaryDir m_dir;
    testsupport::TempSettingsLocation m_location;
    std::unique_ptr<testsupport::Standin> m_standin;
    std::unique_ptr<TlsFront> m_front;
};

void TlsTest::initTestCase()
{
    qRegisterMetaType<Horolan::UserInfo>();
    qRegisterMetaType<QVector<Horolan::Booking>>();
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-tls"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    if (TlsFront::opensslProgram().isEmpty())
        QSKIP("the openssl command line is not installed");
    if (TlsFront::nginxProgram().isEmpty())
        QSKIP("nginx is not installed");
    QVERIFY2(QSslSocket::supportsSsl(), "the network layer has no TLS backend");
    QVERIFY(m_dir.isValid());

    m_front = std::make_unique<TlsFront>(m_dir.path());
    QVERIFY2(m_front->makeCertificates(), qPrintable(m_front->error()));
    m_standin = std::make_unique<testsupport::Standin>();
    QVERIFY2(m_front->start(m_standin->server().port()), qPrintable(m_front->error()));

    // The client has no TLS settings of its own: trust reaches it only through the process-wide default.
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(m_front->trustedCaFile());
    QCOMPARE(ca.size(), 1);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void TlsTest::cleanupTestCase()
{
    m_front.reset();
    m_standin.reset();
}

void TlsTest::signInOverVerifiedConnection_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("host name") << QStringLiteral("localhost");
    QTest::newRow("IP address") << QStringLiteral("127.0.0.1");
}

void TlsTest::signInOverVerifiedConnection()
{
    QFETCH(QString, host);
    Horolan client(baseUrl(host, TlsFront::Site::Trusted));

    QSignalSpy loginPage(&client, &Horolan::loginPageFinished);
    QVERIFY(client.doLoginPage());
    QTRY_COMPARE(loginPage.count(), 1);
    QCOMPARE(loginPage.at(0).at(1).toString(), QString());
    QVERIFY(loginPage.at(0).at(0).toBool());

    // The redirect's Location and the session cookie must survive the proxy for these to pass.
    QSignalSpy login(&client, &Horolan::loginFinished);
    QVERIFY(client.doLogin(QString::fromLatin1(standin::DemoUsername), QString::fromLatin1(standin::DemoPassword)));
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(login.at(0).at(1).toString(), QString());
    QVERIFY(login.at(0).at(0).toBool());

    QSignalSpy userInfo(&client, &Horolan::userInfoFinished);
    QVERIFY(client.doUserInfo());
    QTRY_COMPARE(userInfo.count(), 1);
    QCOMPARE(userInfo.at(0).at(1).toString(), QString());
    QVERIFY(userInfo.at(0).at(0).toBool());
    QCOMPARE(userInfo.at(0).at(2).value<Horolan::UserInfo>().userId, standin::DemoPersNr);

    QSignalSpy bookings(&client, &Horolan::getBookingsFinished);
    const QDate today = QDate::currentDate();
    QVERIFY(client.doGetBookings(standin::DemoPersNr, today, today));
    QTRY_COMPARE(bookings.count(), 1);
    QCOMPARE(bookings.at(0).at(1).toString(), QString());
    QVERIFY(bookings.at(0).at(0).toBool());

    // The proxy offers HTTP/2; the client speaks HTTP/1.1 whichever Qt it is built with.
    const QString log = m_front->accessLog();
    QVERIFY2(log.contains(QStringLiteral(" HTTP/1.1\"")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral(" HTTP/2")), qPrintable(log));
}

void TlsTest::unverifiableServerRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<TlsFront::Site>("site");
    QTest::newRow("certificate from an untrusted CA") << QStringLiteral("localhost") << TlsFront::Site::UntrustedCa;
    QTest::newRow("certificate for another host") << QStringLiteral("localhost") << TlsFront::Site::OtherHost;
}

void TlsTest::unverifiableServerRefused()
{
    QFETCH(QString, host);
    QFETCH(TlsFront::Site, site);
    m_standin->server().clearReceived();
    Horolan client(baseUrl(host, site));
    const QString refused =
        QStringLiteral("Request error occured: %0").arg(int(QNetworkReply::SslHandshakeFailedError));

    QSignalSpy loginPage(&client, &Horolan::loginPageFinished);
    QVERIFY(client.doLoginPage());
    QTRY_COMPARE(loginPage.count(), 1);
    QCOMPARE(loginPage.at(0).at(1).toString(), refused);
    QVERIFY(!loginPage.at(0).at(0).toBool());

    // A refusal is not remembered as an exception: the credentials are refused the same way.
    QSignalSpy login(&client, &Horolan::loginFinished);
    QVERIFY(client.doLogin(QString::fromLatin1(standin::DemoUsername), QString::fromLatin1(standin::DemoPassword)));
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(login.at(0).at(1).toString(), refused);
    QVERIFY(!login.at(0).at(0).toBool());

    QVERIFY(m_standin->server().received().empty());
}

void TlsTest::releaseListRedirects_data()
{
    // "https" is the release list behind the TLS front, "https by address" the same under the front's IP
    // address, "http" the list straight at the stand-in; anything else is the Location itself.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("refusal"); // the reply's error when refused, else empty

    const auto row = [](const char *name, const char *from, const char *to, const char *refusal) {
        QTest::newRow(name) << QString::fromLatin1(from) << QString::fromLatin1(to) << QString::fromLatin1(refusal);
    };
    row("https to https", "https", "https by address", "");
    row("https to a relative path", "https", "/releases", "");
    row("http to https", "http", "https", "");
    row("http to http", "http", "http", "");
    row("https to http", "https", "http", "InsecureRedirectError");
    row("https to file", "https", "file:///etc/hostname", "ProtocolUnknownError");
    row("http to file", "http", "file:///etc/hostname", "ProtocolUnknownError");
}

void TlsTest::releaseListRedirects()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, refusal);
    const auto address = [this](const QString &kind) {
        if (kind == QLatin1String("https"))
            return QStringLiteral("https://localhost:%1/releases").arg(m_front->port(TlsFront::Site::Trusted));
        if (kind == QLatin1String("https by address"))
            return QStringLiteral("https://127.0.0.1:%1/releases").arg(m_front->port(TlsFront::Site::Trusted));
        if (kind == QLatin1String("http"))
            return QStringLiteral("http://127.0.0.1:%1/releases").arg(m_standin->server().port());
        return kind;
    };
    standin::Server &server = m_standin->server();
    server.clearReceived();
    server.clearOverrides();
    server.setReleases({{"1.3", "https://example.org/1.3", "Release 1.3"}});
    standin::Override moved;
    moved.status = 302;
    moved.headers = {{"Location", address(to).toStdString()}};
    moved.contentType = "text/html";
    // Qt now and then sends the first request again after it has its answer; pushed for that too, so a
    // second sending is redirected (and refused) like the first instead of finding the list.
    for (int i = 0; i < 3; ++i)
        server.pushOverride(standin::Operation::Releases, moved);

    HorolanSettings settings;
    settings.setValue(QStringLiteral("releasesUrl"), address(from));
    // The manager of a client, as the main window hands it over.
    Horolan client(baseUrl(QStringLiteral("localhost"), TlsFront::Site::Trusted));
    QWidget window;
    if (!refusal.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^request error %1 ").arg(refusal)));
    QSignalSpy answered(client.manager(), &QNetworkAccessManager::finished);
    const QPointer<UpdateDialog> dialog = new UpdateDialog(settings, client.manager(), &window);
    QVERIFY(answered.wait(testsupport::WaitMs));

    // Requests that reached the redirect's target, told apart by the host they were sent to.
    const QUrl target = QUrl(address(from)).resolved(QUrl(address(to)));
    const std::string authority = QStringLiteral("%1:%2").arg(target.host()).arg(target.port()).toStdString();
    size_t atTarget = 0;
    for (const standin::ReceivedRequest &request : server.received(standin::Operation::Releases)) {
        const auto host = request.headers.find("Host");
        atTarget += host != request.headers.end() && host->second == authority;
    }
    if (refusal.isEmpty()) {
        QTRY_VERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labelDescription"))->text(),
                 QStringLiteral("Release 1.3"));
        QVERIFY(server.received(standin::Operation::Releases).size() >= 2);
        QVERIFY(atTarget >= 1);
    } else {
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(atTarget, size_t(0));
    }
}

QTEST_MAIN(TlsTest)
#include "tst_tls.moc"
