#pragma once

#include "qtcompat.h"

#include <QMap>
#include <QProcess>
#include <QString>

// A TLS reverse proxy (Debian's nginx) on loopback in front of a plain HTTP server, with throw-away
// certificates made by the openssl command line. Everything lives in one working folder, so it runs
// as any user; the proxy is stopped by the destructor even when a test fails half-way.
class TlsFront
{
public:
    enum class Site
    {
        Trusted,     // "localhost" and 127.0.0.1, signed by the test CA
        UntrustedCa, // "localhost" and 127.0.0.1, signed by a CA nobody trusts
        OtherHost,   // "other.example", signed by the test CA
    };

    explicit TlsFront(const QString &workDir);
    ~TlsFront();
    TlsFront(const TlsFront &) = delete;
    TlsFront &operator=(const TlsFront &) = delete;

    static QString opensslProgram();
    static QString nginxProgram();

    bool makeCertificates();
    // Starts nginx with one TLS server per site, all proxying to the backend; true once every site listens.
    bool start(int backendPort);
    void stop();

    QString trustedCaFile() const;
    int port(Site site) const { return m_ports.value(site); }
    QString error() const { return m_error; }
    // The requests nginx has logged so far, one line each ("combined" format: method, path, protocol).
    QString accessLog() const;

private:
    static void dieWithParent();

    bool openssl(const QStringList &arguments);
    bool makeCa(const QString &name, const QString &subject);
    bool makeLeaf(const QString &name, const QString &ca, const QString &subject, const QString &extensions,
                  int serial);
    bool writeFile(const QString &name, const QByteArray &content);
    bool waitUntilListening(int timeoutMs);
    QString path(const QString &name) const;

    QString m_dir;
    QString m_error;
    QMap<Site, int> m_ports;
    qtcompat::ChildProcess m_nginx{&TlsFront::dieWithParent};
};
