/*
 * Puts an nginx TLS proxy in front of a plain HTTP backend for tests, with certificates generated
 * on the spot. makeCertificates() has to succeed before start(), because the nginx configuration
 * written there names the certificate and key files it leaves in the working folder. start() picks
 * a port per site, writes the configuration, launches nginx and probes each port until it accepts.
 * Steps that fail leave their reason in m_error, and callers pass the false result upwards.
 */
#include "tlsfront.h"

#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

// The subject comes from -subj on the command line, so [dn] stays empty. The other sections are
// chosen by name through -extensions. Trusted and untrusted leaves share [localhost] and so differ
// in their issuer, while [otherhost] is signed by the good CA and fails on its name alone.
const char *const OpensslConfig = R"([req]
distinguished_name = dn

[dn]

[ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash

[localhost]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer

[otherhost]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:other.example
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
)";

// Binding to port 0 and letting go leaves a small window for someone else; start() retries on a clash.
int freeLoopbackPort()
{
    // Port 0 lets the system choose; a return of 0 therefore means failure.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = server.serverPort();
    server.close();
    return port;
}

// The base name of a site's .key and .crt files. makeCertificates() and start() both take it from
// here, so the configuration points at the files that were really written.
QString siteName(TlsFront::Site site)
{
    switch (site) {
    case TlsFront::Site::Trusted:
        return QStringLiteral("trusted");
    case TlsFront::Site::UntrustedCa:
        return QStringLiteral("untrusted");
    case TlsFront::Site::OtherHost:
        return QStringLiteral("otherhost");
    }
    return QString();
}

} // namespace

// The setting applies to the process that calls it and survives exec, so it has to run in the
// child before nginx is loaded.
void TlsFront::dieWithParent()
{
#ifdef Q_OS_LINUX
    // A crashed or killed test must not leave the proxy behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

// The folder must already exist when makeCertificates() runs, since writeFile() creates no
// directories.
TlsFront::TlsFront(const QString &workDir) : m_dir(workDir) {}

TlsFront::~TlsFront()
{
    stop();
}

// A log that cannot be opened, for example before the first start(), reads the same as an empty
// one.
QString TlsFront::accessLog() const
{
    QFile log(path(QStringLiteral("logs/access.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString TlsFront::opensslProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

// An nginx on the PATH wins; an empty result means none was found, which the test takes as its cue
// to skip.
QString TlsFront::nginxProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (!found.isEmpty())
        return found;
    // Debian keeps it in sbin, which an ordinary user's PATH may lack.
    const QString debian = QStringLiteral("/usr/sbin/nginx");
    return QFileInfo(debian).isExecutable() ? debian : QString();
}

QString TlsFront::path(const QString &name) const
{
    return QDir(m_dir).filePath(name);
}

QString TlsFront::trustedCaFile() const
{
    return path(QStringLiteral("ca.crt"));
}

bool TlsFront::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(path(name));
    // Truncating matters for nginx.conf, which start() rewrites on each attempt. A short write
    // counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

bool TlsFront::openssl(const QStringList &arguments)
{
    QProcess process;
    // Running inside the working folder is what lets makeCa() and makeLeaf() pass bare file names.
    process.setWorkingDirectory(m_dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(opensslProgram(), arguments);
    // A program that never started also ends up here, because waitForFinished() then returns
    // false. The exit code means something only after a normal exit, hence the order of the
    // checks.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2")
                      .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool TlsFront::makeCa(const QString &name, const QString &subject)
{
    // One command makes both the key and the self-signed certificate. -nodes leaves the key
    // unencrypted, so nothing stops to ask for a passphrase.
    return openssl(
        {"req",    "-x509",   "-new",        "-newkey",     "ec",          "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", name + ".key", "-out",        name + ".crt", "-days",    "2",
         "-subj",  subject,   "-config",     "openssl.cnf", "-extensions", "ca"});
}

bool TlsFront::makeLeaf(const QString &name, const QString &ca, const QString &subject, const QString &extensions,
                        int serial)
{
    // First a key and a signing request, then the CA's signature. The extensions are given in the
    // second step, which takes them from the config file. An explicit serial spares keeping a
    // serial file.
    return openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    name + ".key", "-out", name + ".csr", "-subj", subject, "-config", "openssl.cnf"}) &&
           openssl({"x509", "-req", "-in", name + ".csr", "-CA", ca + ".crt", "-CAkey", ca + ".key", "-set_serial",
                    QString::number(serial), "-days", "2", "-out", name + ".crt", "-extfile", "openssl.cnf",
                    "-extensions", extensions});
}

bool TlsFront::makeCertificates()
{
    // The order counts: each openssl call reads openssl.cnf, and a leaf needs its CA's key and
    // certificate. The first failure ends the chain with its message in m_error. Serials differ
    // within a CA: 1001 and 1002 under ca.
    return writeFile(QStringLiteral("openssl.cnf"), OpensslConfig) &&
           makeCa(QStringLiteral("ca"), QStringLiteral("/O=Horolan tests/CN=Horolan Test CA")) &&
           makeCa(QStringLiteral("rogueca"), QStringLiteral("/O=Nobody/CN=Untrusted Test CA")) &&
           makeLeaf(siteName(Site::Trusted), QStringLiteral("ca"), QStringLiteral("/CN=localhost"),
                    QStringLiteral("localhost"), 1001) &&
           makeLeaf(siteName(Site::UntrustedCa), QStringLiteral("rogueca"), QStringLiteral("/CN=localhost"),
                    QStringLiteral("localhost"), 2001) &&
           makeLeaf(siteName(Site::OtherHost), QStringLiteral("ca"), QStringLiteral("/CN=other.example"),
                    QStringLiteral("otherhost"), 1002);
}

bool TlsFront::start(int backendPort)
{
    // nginx creates the last level of its temp paths but not their parent, nor the log folder.
    for (const char *folder : {"logs", "temp"})
        QDir(m_dir).mkpath(QLatin1String(folder));

    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt begins with no running nginx and fresh ports, so port() reports those of
        // the latest attempt.
        stop();
        m_ports.clear();
        QString servers;
        for (Site site : {Site::Trusted, Site::UntrustedCa, Site::OtherHost}) {
            const int port = freeLoopbackPort();
            if (port == 0) {
                m_error = QStringLiteral("no free loopback port");
                return false;
            }
            m_ports.insert(site, port);
            const QString name = siteName(site);
            // Each arg() call fills the lowest placeholders left: the port is %1, the two paths %2
            // and %3, the backend %4. $http_host passes on the host and port the client asked for,
            // and proxy_redirect off leaves Location untouched.
            servers += QStringLiteral(R"(
    server {
        listen 127.0.0.1:%1 ssl http2;
        ssl_certificate "%2";
        ssl_certificate_key "%3";
        location / {
            proxy_pass http://127.0.0.1:%4;
            proxy_http_version 1.1;
            proxy_set_header Host $http_host;
            proxy_set_header Connection "";
            proxy_redirect off;
            proxy_buffering off;
        }
    }
)")
                           .arg(port)
                           .arg(path(name + ".crt"), path(name + ".key"))
                           .arg(backendPort);
        }
        // Cookies pass through unchanged: nginx forwards Cookie and Set-Cookie as they are by default.
        const QString config =
            QStringLiteral(R"(daemon off;
master_process off;
worker_processes 1;
pid "%1";
error_log "%2" info;
events { worker_connections 64; }
http {
    access_log "%3";
    client_body_temp_path "%4/client_body";
    proxy_temp_path "%4/proxy";
    fastcgi_temp_path "%4/fastcgi";
    uwsgi_temp_path "%4/uwsgi";
    scgi_temp_path "%4/scgi";
%5}
)")
                .arg(path("logs/nginx.pid"), path("logs/error.log"), path("logs/access.log"), path("temp"), servers);
        // With daemon and master process off, the process m_nginx started is the server itself, so
        // its state, its output and stop() all concern the right one.
        if (!writeFile(QStringLiteral("nginx.conf"), config.toUtf8()))
            return false;

        m_nginx.setWorkingDirectory(m_dir);
        m_nginx.setProcessChannelMode(QProcess::MergedChannels);
        m_nginx.start(nginxProgram(),
                      {"-p", m_dir + QLatin1Char('/'), "-e", path("logs/error.log"), "-c", path("nginx.conf")});
        // This shows only that the program was launched; binding the ports comes later and is
        // checked by waitUntilListening().
        if (!m_nginx.waitForStarted(testsupport::WaitMs)) {
            m_error = QStringLiteral("nginx did not start: %1").arg(m_nginx.errorString());
            return false;
        }
        if (waitUntilListening(testsupport::WaitMs))
            return true;

        QFile log(path("logs/error.log"));
        log.open(QIODevice::ReadOnly);
        const QByteArray logText = log.readAll();
        m_error = QStringLiteral("nginx is not listening: %1%2")
                      .arg(QString::fromLocal8Bit(m_nginx.readAll()), QString::fromLocal8Bit(logText));
        // Only a port clash is worth another try with new ports; other failures would repeat.
        // After a third clash the loop simply runs out.
        if (!logText.contains("Address already in use"))
            break;
    }
    // stop() does not touch m_error, so the reason survives the cleanup.
    stop();
    return false;
}

bool TlsFront::waitUntilListening(int timeoutMs)
{
    // One clock covers all sites, so timeoutMs is a shared budget rather than one per port. It is
    // checked after a failed probe, so the total can overrun by about one probe.
    QElapsedTimer clock;
    clock.start();
    for (auto it = m_ports.cbegin(); it != m_ports.cend(); ++it) {
        for (;;) {
            if (m_nginx.state() != QProcess::Running)
                return false;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, it.value());
            // The 20 ms wait for nginx to finish also serves as the pause between probes.
            if (probe.waitForConnected(500))
                break;
            // Also notices an nginx that gave up, e.g. on a port clash.
            if (clock.elapsed() > timeoutMs || m_nginx.waitForFinished(20))
                return false;
        }
    }
    return true;
}

void TlsFront::stop()
{
    // Makes repeated calls harmless: start() calls this before its first launch, and the
    // destructor calls it again.
    if (m_nginx.state() == QProcess::NotRunning)
        return;
    m_nginx.terminate();
    // A polite request first, up to five seconds, then a forced kill. The second wait lets
    // QProcess collect the ended child.
    if (!m_nginx.waitForFinished(5000)) {
        m_nginx.kill();
        m_nginx.waitForFinished(5000);
    }
}
