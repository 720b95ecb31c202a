#include "passwordstore.h"

// The header's folder carries the Qt major (see cmake/HorolanQt.cmake).
#include HOROLAN_KEYCHAIN_HEADER

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>

PasswordStore::~PasswordStore() = default;

WaitingPasswordStore::WaitingPasswordStore(QObject *parent) : QObject(parent) {}

PasswordStore::Status WaitingPasswordStore::read(QString *password)
{
    QString answer;
    const Status status = run(Operation::Read, QString(), &answer);
    // A null password pointer is accepted; the call then just tells whether a password is stored.
    if (status == Status::Ok && password) {
        // A stored empty password is present, not absent.
        *password = answer.isNull() ? QStringLiteral("") : answer;
    }
    return status;
}

PasswordStore::Status WaitingPasswordStore::write(const QString &password)
{
    return run(Operation::Write, password, nullptr);
}

PasswordStore::Status WaitingPasswordStore::remove()
{
    return run(Operation::Remove, QString(), nullptr);
}

void WaitingPasswordStore::finish(int ticket, Status status, const QString &password)
{
    // Example: the first call has ticket 1 and times out, which raises m_ticket to 2; the next
    // call runs as 3. A late answer with ticket 1 matches neither and is dropped, as is a second
    // answer to the same ticket.
    if (ticket != m_ticket || m_answered)
        return;
    m_answered = true;
    m_status = status;
    m_answer = password;
    if (m_loop)
        m_loop->quit();
}

PasswordStore::Status WaitingPasswordStore::run(Operation operation, const QString &input, QString *output)
{
    const int ticket = ++m_ticket;
    m_answered = false;
    m_status = Status::Unavailable;
    m_answer.clear();

    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Set before start(), so that finish() can end the wait as soon as the backend answers.
    m_loop = &loop;
    start(operation, input, ticket);
    // start() may already have called finish(). A quit() before exec() has no effect, so entering
    // the loop then would wait out the whole timeout.
    if (!m_answered) {
        watchdog.start(m_timeout);
        // No user input meanwhile: a click must not start a second password request from inside this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop is a local of this call; a late finish() must not find a pointer to it.
    m_loop = nullptr;

    if (!m_answered) {
        // Answers to this ticket arriving later are dropped by finish().
        ++m_ticket;
        // Stays set for the life of this store, where noteSilence() picks it up after the call.
        m_timedOut = true;
        qWarning() << "credential store did not answer within" << m_timeout << "ms";
        return Status::Unavailable;
    }
    if (output)
        *output = m_answer;
    // output has taken its value by now, and QString's copy on write keeps that value intact while
    // m_answer is overwritten with zeros.
    m_answer.fill(QLatin1Char('\0'));
    m_answer.clear();
    return m_status;
}

KeychainPasswordStore::KeychainPasswordStore(const QString &service, const QString &key, QObject *parent)
    : WaitingPasswordStore(parent), m_service(service), m_key(key)
{
}

std::unique_ptr<PasswordStore> KeychainPasswordStore::forApplication()
{
    const QString service =
        QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName();
    return std::make_unique<KeychainPasswordStore>(service, QStringLiteral("password"));
}

void KeychainPasswordStore::start(Operation operation, const QString &password, int ticket)
{
    QKeychain::Job *job = nullptr;
    switch (operation) {
    case Operation::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Operation::Write: {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(password);
        job = write;
        break;
    }
    case Operation::Remove:
        job = new QKeychain::DeletePasswordJob(m_service);
        break;
    }
    job->setKey(m_key);
    // The job has no parent and frees itself when done, so it may outlive this store after a
    // timeout.
    job->setAutoDelete(true);
    // QtKeychain's own fallback would keep the password in plain text.
    job->setInsecureFallback(false);
    // The store as context ends the connection when the store is destroyed, so a late job calls
    // nothing. The ticket is captured by value: the job reports under the number it was started
    // with, not the current one.
    connect(job, &QKeychain::Job::finished, this, [this, ticket, operation](QKeychain::Job *done) {
        switch (done->error()) {
        case QKeychain::NoError: {
            QString text;
            // The cast holds because start() creates a ReadPasswordJob for this operation; the
            // other two jobs carry no text to fetch.
            if (operation == Operation::Read)
                text = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
            finish(ticket, Status::Ok, text);
            text.fill(QLatin1Char('\0'));
            break;
        }
        case QKeychain::EntryNotFound:
            finish(ticket, Status::NotFound);
            break;
        default:
            // A missing secret service shows up as OtherError, not only as NoBackendAvailable.
            qDebug() << "credential store unavailable:" << done->error() << done->errorString();
            finish(ticket, Status::Unavailable);
            break;
        }
    });
    job->start();
}

EncryptedPasswordStore::EncryptedPasswordStore(QSettings &settings, const QString &keyFile)
    : m_settings(settings), m_keyFile(keyFile)
{
}

PasswordStore::Status EncryptedPasswordStore::remove()
{
    if (!m_settings.contains(QLatin1String(SettingsKey)))
        return Status::NotFound;
    m_settings.remove(QLatin1String(SettingsKey));
    return Status::Ok;
}

namespace PasswordProtection {

namespace {

const QString PlainKey = QStringLiteral("password");

// Returned by reference, so that setCredentialStoreFactory() can replace the function held here.
CredentialStoreFactory &credentialStoreFactory()
{
    static CredentialStoreFactory factory = &KeychainPasswordStore::forApplication;
    return factory;
}

QString &keyFileOverride()
{
    static QString path;
    return path;
}

// Once the credential store let a call run into its watchdog, every later job would queue behind the
// unanswered one: the rest of the run uses the encrypted fallback only.
bool &credentialStoreSilent()
{
    static bool silent = false;
    return silent;
}

QString keyFile()
{
    return keyFileOverride().isEmpty() ? EncryptedPasswordStore::defaultKeyFile() : keyFileOverride();
}

std::unique_ptr<PasswordStore> credentialStore()
{
    // Null stands both for a silent store and for an empty factory; read() and write() then go on
    // with encryption alone.
    if (credentialStoreSilent() || !credentialStoreFactory())
        return nullptr;
    return credentialStoreFactory()();
}

// Has to be called while the store still exists: credentialStore() makes a new one per operation,
// so the timeout would otherwise be forgotten with it. A store that is not a WaitingPasswordStore
// has no timeout to report and is passed over.
void noteSilence(PasswordStore *store)
{
    auto *waiting = dynamic_cast<WaitingPasswordStore *>(store);
    if (waiting && waiting->timedOut())
        credentialStoreSilent() = true;
}

} // namespace

QString read(QSettings &settings)
{
    QString password;
    EncryptedPasswordStore encrypted(settings, keyFile());
    PasswordStore::Status status = encrypted.read(&password);
    if (status == PasswordStore::Status::Unavailable)
        qWarning() << "cannot decrypt the stored password";

    if (status != PasswordStore::Status::Ok) {
        if (auto store = credentialStore()) {
            status = store->read(&password);
            noteSilence(store.get());
        }
    }
    if (status == PasswordStore::Status::Ok) {
        // A protected value wins; a plain one must not stay behind.
        settings.remove(PlainKey);
        return password;
    }

    if (settings.contains(PlainKey)) {
        password = settings.value(PlainKey).toString();
        if (password.isNull())
            password = QStringLiteral("");
        // write() keeps the plain entry when the protected form fails, so nothing is lost.
        write(settings, password);
        return password;
    }
    return QString();
}

bool write(QSettings &settings, const QString &password)
{
    EncryptedPasswordStore encrypted(settings, keyFile());
    bool stored = false;
    if (auto store = credentialStore()) {
        const PasswordStore::Status status = store->write(password);
        noteSilence(store.get());
        if (status == PasswordStore::Status::Ok) {
            encrypted.remove();
            stored = true;
        }
    }
    if (!stored)
        stored = encrypted.write(password) == PasswordStore::Status::Ok;
    if (stored) {
        settings.remove(PlainKey);
        return true;
    }
    // Better no password than an older one offered as if it were the new. A plain entry holding this very
    // value stays: it is the only copy of a password that could not be moved to protected form.
    encrypted.remove();
    if (settings.contains(PlainKey) && settings.value(PlainKey).toString() != password)
        settings.remove(PlainKey);
    return false;
}

void setCredentialStoreFactory(CredentialStoreFactory factory)
{
    credentialStoreFactory() = std::move(factory);
    credentialStoreSilent() = false;
}

void setKeyFile(const QString &path)
{
    keyFileOverride() = path;
}

void resetToDefaults()
{
    setCredentialStoreFactory(&KeychainPasswordStore::forApplication);
    setKeyFile(QString());
}

} // namespace PasswordProtection
