// The client over https: a real TLS server (nginx in front of the stand-in) on loopback. A verified
// server signs in; a server whose certificate cannot be verified is refused before anything is sent.

#include "tlsfront.h"

#include <horolan.h>
#include <testsupport.h>

#include <QNetworkReply>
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

private:
    QString baseUrl(const QString &host, TlsFront::Site site) const
    {
        return QStringLiteral("https://%1:%2/evoApps/").arg(host).arg(m_front->port(site));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::Standin> m_standin;
    std::unique_ptr<TlsFront> m_front;
};

void TlsTest::initTestCase()
{
    qRegisterMetaType<Horolan::UserInfo>();
    qRegisterMetaType<QVector<Horolan::Booking>>();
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

QTEST_GUILESS_MAIN(TlsTest)
#include "tst_tls.moc"
