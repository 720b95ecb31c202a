#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QEventLoop;
class QSettings;

// One place a password can be kept in protected form. Implementations answer synchronously.
class PasswordStore
{
public:
    enum class Status
    {
        Ok,         // done; for read, the password was found
        NotFound,   // read or remove: nothing stored
        Unavailable // the store did not work (no service, no answer, unreadable key)
    };

    virtual ~PasswordStore();
    virtual Status read(QString *password) = 0;
    virtual Status write(const QString &password) = 0;
    virtual Status remove() = 0;
};

// A store whose backend answers asynchronously: each call waits for the answer in a local event loop,
// bounded by a watchdog, so a service that never answers cannot hang the program.
class WaitingPasswordStore : public QObject, public PasswordStore
{
    Q_OBJECT

public:
    // Long enough for a user to answer a keyring unlock prompt.
    static constexpr int DefaultTimeout = 60000;

    explicit WaitingPasswordStore(QObject *parent = nullptr);

    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // True once a call ran into the watchdog.
    bool timedOut() const { return m_timedOut; }

    Status read(QString *password) override;
    Status write(const QString &password) override;
    Status remove() override;

protected:
    enum class Operation
    {
        Read,
        Write,
        Remove
    };

    // Starts the operation; the backend reports through finish() with the same ticket, now or later.
    virtual void start(Operation operation, const QString &password, int ticket) = 0;
    // Answers of an abandoned ticket (after the watchdog fired) are ignored.
    void finish(int ticket, Status status, const QString &password = QString());

private:
    Status run(Operation operation, const QString &input, QString *output);

    int m_timeout = DefaultTimeout;
    int m_ticket = 0;
    bool m_timedOut = false;
    bool m_answered = false;
    Status m_status = Status::Unavailable;
    QString m_answer;
    QEventLoop *m_loop = nullptr;
};

// The platform's credential store through QtKeychain.
class KeychainPasswordStore : public WaitingPasswordStore
{
    Q_OBJECT

public:
    KeychainPasswordStore(const QString &service, const QString &key, QObject *parent = nullptr);

    // The application's identity: "<organisation>/<application>", key "password".
    static std::unique_ptr<PasswordStore> forApplication();

protected:
    void start(Operation operation, const QString &password, int ticket) override;

private:
    QString m_service;
    QString m_key;
};

// Per-user encryption, the ciphertext (base64) in the settings under a key of its own. With libsodium: a
// random secret key in a file only the user can read (nonce and box are stored). On Windows: the system's
// per-user encryption (DPAPI), which keeps the key with the account; there is no key file.
class EncryptedPasswordStore : public PasswordStore
{
public:
    static constexpr const char *SettingsKey = "protectedPassword";

    EncryptedPasswordStore(QSettings &settings, const QString &keyFile);

    // "password.key" in the user's application data directory; empty on Windows.
    static QString defaultKeyFile();

    Status read(QString *password) override;
    Status write(const QString &password) override;
    Status remove() override;

private:
    bool loadKey(unsigned char *key, bool create);

    QSettings &m_settings;
    QString m_keyFile;
};

// The rule behind HorolanSettings' password: the per-user encrypted entry when one is stored (it is only
// written when the credential store failed, so it is the newest value), else the credential store, else a
// plain entry of an earlier installation, which is then moved to protected form.
namespace PasswordProtection {

using CredentialStoreFactory = std::function<std::unique_ptr<PasswordStore>()>;

QString read(QSettings &settings);
// False when no protected form could be written; the password is then not stored at all.
bool write(QSettings &settings, const QString &password);

// Process-wide choices, for tests: the credential store (an empty factory: encryption only) and the key file
// (empty: the default location). Also forgets that a credential store stopped answering.
void setCredentialStoreFactory(CredentialStoreFactory factory);
void setKeyFile(const QString &path);
// Back to the platform's credential store and the default key file.
void resetToDefaults();

} // namespace PasswordProtection
