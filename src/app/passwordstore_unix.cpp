/*
 * Seals the password with libsodium's secretbox and keeps it as base64 in the settings, apart from
 * the key, which lies in a file of its own. read() and write() get that key from loadKey(), but
 * only write() lets it create or replace the file. The sealed bytes are the nonce, then the MAC
 * with the ciphertext; write() lays them out so and read() takes them apart the same way.
 * sodium_init() has to succeed before either asks for the key, and both wipe their key buffer
 * right after the cipher call.
 */
#include "passwordstore.h"

#include <sodium.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString EncryptedPasswordStore::defaultKeyFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("password.key"));
}

// Fills `key`, which must hold crypto_secretbox_KEYBYTES bytes and is the caller's to wipe.
// Content counts as a key by its length alone.
bool EncryptedPasswordStore::loadKey(unsigned char *key, bool create)
{
    // A second round comes only after EEXIST, to read the file that blocked the creation. A file
    // that exists but cannot be opened gives EEXIST twice and ends at the false below the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile file(m_keyFile);
        if (file.open(QIODevice::ReadOnly)) {
            // Asks for one byte more than a key has, so a file that is too long shows: 33 bytes
            // read instead of 32 make it unusable.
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
                if (file.permissions() & others)
                    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                return true;
            }
            if (!create)
                return false;
            // An unusable key protects nothing that could still be read: start with a new one.
            qWarning() << "replacing unusable password key file" << m_keyFile;
            QFile::remove(m_keyFile);
        } else if (!create) {
            return false;
        }

        QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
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
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool written = out.write(reinterpret_cast<const char *>(key), crypto_secretbox_KEYBYTES) ==
                             qint64(crypto_secretbox_KEYBYTES);
        out.close();
        // QFile buffers what it writes, so a full disk may show only when close() flushes; the
        // error is therefore asked for after it.
        if (!written || out.error() != QFileDevice::NoError) {
            qWarning() << "cannot write password key file" << m_keyFile;
            QFile::remove(m_keyFile);
            return false;
        }
        return true;
    }
    return false;
}

PasswordStore::Status EncryptedPasswordStore::read(QString *password)
{
    if (!m_settings.contains(QLatin1String(SettingsKey)))
        return Status::NotFound;
    if (sodium_init() < 0)
        return Status::Unavailable;

    const QByteArray sealed =
        QByteArray::fromBase64(m_settings.value(QLatin1String(SettingsKey)).toString().toLatin1());
    // Anything shorter than nonce and MAC, 24 + 16 = 40 bytes, would make the sizes below wrap.
    // Exactly 40 is an empty password; one of 8 bytes gives 48, with a boxSize of 24 and 8 bytes
    // of plain text.
    if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return Status::Unavailable;

    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return Status::Unavailable;

    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const auto *box = nonce + crypto_secretbox_NONCEBYTES;
    const auto boxSize = size_t(sealed.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray plain(int(boxSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const bool opened =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), box, boxSize, nonce, key) == 0;
    sodium_memzero(key, sizeof key);
    if (!opened) {
        sodium_memzero(plain.data(), size_t(plain.size()));
        return Status::Unavailable;
    }
    // With a null pointer the call only tells whether the stored value can be opened.
    if (password) {
        *password = QString::fromUtf8(plain);
        if (password->isNull())
            *password = QStringLiteral("");
    }
    sodium_memzero(plain.data(), size_t(plain.size()));
    return Status::Ok;
}

PasswordStore::Status EncryptedPasswordStore::write(const QString &password)
{
    if (sodium_init() < 0)
        return Status::Unavailable;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, true))
        return Status::Unavailable;

    QByteArray plain = password.toUtf8();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // Drawn anew for each write: the key stays the same between writes, and secretbox must not see
    // one nonce twice under one key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    sodium_memzero(plain.data(), size_t(plain.size()));
    m_settings.setValue(QLatin1String(SettingsKey), QString::fromLatin1(sealed.toBase64()));
    return Status::Ok;
}
