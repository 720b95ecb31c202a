/*
 * Keeps one password in protected form, either in the platform's credential store or encrypted in
 * the settings with a key from a separate file. PasswordProtection chooses between them: reading
 * tries the encrypted entry, the credential store and a plain entry in turn, while writing tries
 * the credential store first and encrypts when that fails. The credential store's asynchronous
 * jobs become blocking calls through a local event loop, with a ticket number tying each answer to
 * its call. After a timeout the credential store is skipped until a factory is set again.
 */
#include "passwordstore.h"

// The header's folder carries the Qt major (see cmake/HorolanQt.cmake).
#include HOROLAN_KEYCHAIN_HEADER
#include <sodium.h>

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

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

SodiumPasswordStore::SodiumPasswordStore(QSettings &settings, const QString &keyFile)
    : m_settings(settings), m_keyFile(keyFile)
{
}

QString SodiumPasswordStore::defaultKeyFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("password.key"));
}

// Fills key from the key file and returns true, or returns false, after which the buffer must not
// be used. With create set, a missing or wrongly sized file is replaced by a new random key. The
// second attempt serves a process that lost the race to create the file: it goes back and reads
// the winner's key.
bool SodiumPasswordStore::loadKey(unsigned char *key, bool create)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile file(m_keyFile);
        if (file.open(QIODevice::ReadOnly)) {
            // Asks for one byte more than a key has, so that an overlong file is noticed: with
            // 32-byte keys, a 40-byte file yields 33 bytes and counts as unusable instead of being
            // cut to fit.
            QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
            const bool usable = bytes.size() == int(crypto_secretbox_KEYBYTES);
            if (usable)
                std::memcpy(key, bytes.constData(), crypto_secretbox_KEYBYTES);
            sodium_memzero(bytes.data(), size_t(bytes.size()));
            file.close();
            if (usable) {
                // Narrow a key file that someone made readable to others.
                const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
                // A single group or other bit is enough: on Unix, mode 0644 becomes 0600.
                if (file.permissions() & others)
                    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                return true;
            }
            // A read leaves the file as it is; replacing the key is left to write(), which seals a
            // new value with it straight away.
            if (!create)
                return false;
            // An unusable key protects nothing that could still be read: start with a new one.
            qWarning() << "replacing unusable password key file" << m_keyFile;
            // The creation below insists on a file that does not exist yet, so the old one has to
            // go first.
            QFile::remove(m_keyFile);
        } else if (!create) {
            return false;
        }

        QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
#ifdef Q_OS_UNIX
        // Created owner-only from the first byte on, not narrowed afterwards.
        const int fd = ::open(QFile::encodeName(m_keyFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue; // another process was quicker: use its key
            qWarning() << "cannot create password key file" << m_keyFile;
            return false;
        }
        QFile out;
        if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
#else
        // The profile's application data directory is private to the account on Windows.
        QFile out(m_keyFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFile::exists(m_keyFile))
                continue;
            qWarning() << "cannot create password key file" << m_keyFile;
            return false;
        }
#endif
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool written = out.write(reinterpret_cast<const char *>(key), crypto_secretbox_KEYBYTES) ==
                             qint64(crypto_secretbox_KEYBYTES);
        out.close();
        // Checked after close(), since buffered bytes may reach the disk only then. A partly
        // written key is removed so that it is not taken for an existing key file later.
        if (!written || out.error() != QFileDevice::NoError) {
            qWarning() << "cannot write password key file" << m_keyFile;
            QFile::remove(m_keyFile);
            return false;
        }
        return true;
    }
    // Reached when the file could not be created in either attempt because it already existed, for
    // instance when it is there but cannot be opened for reading.
    return false;
}

PasswordStore::Status SodiumPasswordStore::read(QString *password)
{
    // Tested first, so that a missing entry is reported as NotFound without needing the key file.
    if (!m_settings.contains(QLatin1String(SettingsKey)))
        return Status::NotFound;
    if (sodium_init() < 0)
        return Status::Unavailable;

    const QByteArray sealed =
        QByteArray::fromBase64(m_settings.value(QLatin1String(SettingsKey)).toString().toLatin1());
    // The sealed form is the nonce followed by the box, which is the authentication code plus the
    // ciphertext. With 24 and 16 bytes for the first two, an empty password seals to exactly 40
    // bytes; anything shorter would make the size of plain below negative.
    if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return Status::Unavailable;

    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return Status::Unavailable;

    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const auto *box = nonce + crypto_secretbox_NONCEBYTES;
    // Example: a three-byte password is sealed as 43 bytes, so boxSize is 19 and plain gets 3.
    const auto boxSize = size_t(sealed.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray plain(int(boxSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // Opening also verifies the authentication code, so a different key or altered data ends as
    // Unavailable and not as a garbled password.
    const bool opened =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), box, boxSize, nonce, key) == 0;
    // Wiped before the result is looked at, so that both outcomes are covered.
    sodium_memzero(key, sizeof key);
    if (!opened) {
        sodium_memzero(plain.data(), size_t(plain.size()));
        return Status::Unavailable;
    }
    if (password) {
        *password = QString::fromUtf8(plain);
        if (password->isNull())
            *password = QStringLiteral("");
    }
    sodium_memzero(plain.data(), size_t(plain.size()));
    return Status::Ok;
}

PasswordStore::Status SodiumPasswordStore::write(const QString &password)
{
    if (sodium_init() < 0)
        return Status::Unavailable;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, true))
        return Status::Unavailable;

    QByteArray plain = password.toUtf8();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // The key is reused from write to write, so each one needs a fresh nonce; it is stored in
    // front of the box because read() needs the same value.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    sodium_memzero(plain.data(), size_t(plain.size()));
    m_settings.setValue(QLatin1String(SettingsKey), QString::fromLatin1(sealed.toBase64()));
    return Status::Ok;
}

PasswordStore::Status SodiumPasswordStore::remove()
{
    if (!m_settings.contains(QLatin1String(SettingsKey)))
        return Status::NotFound;
    // The key file stays, and a later write() uses it again.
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
    return keyFileOverride().isEmpty() ? SodiumPasswordStore::defaultKeyFile() : keyFileOverride();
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
    SodiumPasswordStore encrypted(settings, keyFile());
    PasswordStore::Status status = encrypted.read(&password);
    if (status == PasswordStore::Status::Unavailable)
        qWarning() << "cannot decrypt the stored password";

    // An entry that cannot be decrypted is treated like a missing one here: the search goes on,
    // and without a credential store status simply stays as it was.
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
    // Null, as opposed to the empty string returned for a stored empty password, tells the caller
    // that there is none.
    return QString();
}

bool write(QSettings &settings, const QString &password)
{
    SodiumPasswordStore encrypted(settings, keyFile());
    bool stored = false;
    if (auto store = credentialStore()) {
        const PasswordStore::Status status = store->write(password);
        noteSilence(store.get());
        if (status == PasswordStore::Status::Ok) {
            // read() prefers the encrypted entry, so one left behind would hide the password just
            // given to the credential store.
            encrypted.remove();
            stored = true;
        }
    }
    // Covers both a credential store that failed and one that was not available at all.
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
