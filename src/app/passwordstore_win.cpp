/*
 * Leaves the encryption to DPAPI, which ties the value to the Windows user, and keeps the result
 * as base64 in the settings. There is no key file here, so defaultKeyFile() is empty and loadKey()
 * fails; read() and write() call neither.
 */
#include "passwordstore.h"

#include <QSettings>

#include <windows.h>

#include <dpapi.h>

namespace {

// What the program mixes into the encryption, so another program of the same user cannot decrypt the value
// by accident (DPAPI's "optional entropy"; it is no secret).
const char Entropy[] = "ostrel-software/horolan password";

// Lends the array's memory without copying, so `bytes` must outlive the blob. The const_cast is
// there because DATA_BLOB has no const pointer.
DATA_BLOB blobOf(const QByteArray &bytes)
{
    DATA_BLOB blob;
    blob.cbData = DWORD(bytes.size());
    blob.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(bytes.constData()));
    return blob;
}

} // namespace

QString EncryptedPasswordStore::defaultKeyFile()
{
    return QString();
}

bool EncryptedPasswordStore::loadKey(unsigned char *, bool)
{
    return false;
}

PasswordStore::Status EncryptedPasswordStore::read(QString *password)
{
    if (!m_settings.contains(QLatin1String(SettingsKey)))
        return Status::NotFound;
    const QByteArray sealed =
        QByteArray::fromBase64(m_settings.value(QLatin1String(SettingsKey)).toString().toLatin1());
    DATA_BLOB in = blobOf(sealed);
    // fromRawData() does not copy either: the blob points at the static array and stays valid
    // after the temporary is gone. Both directions must pass the same bytes, without the closing
    // NUL, or decryption fails.
    DATA_BLOB entropy = blobOf(QByteArray::fromRawData(Entropy, sizeof Entropy - 1));
    DATA_BLOB out{};
    if (sealed.isEmpty() ||
        !CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return Status::Unavailable;
    if (password) {
        *password = QString::fromUtf8(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
        if (password->isNull())
            *password = QStringLiteral("");
    }
    // Wiped before it is freed, or the password would stay behind in the heap.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return Status::Ok;
}

PasswordStore::Status EncryptedPasswordStore::write(const QString &password)
{
    QByteArray plain = password.toUtf8();
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB entropy = blobOf(QByteArray::fromRawData(Entropy, sizeof Entropy - 1));
    DATA_BLOB out{};
    const bool sealed = CryptProtectData(&in, L"Horolan", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    // Comes before the result is looked at, so the plain text is wiped on failure too.
    SecureZeroMemory(plain.data(), size_t(plain.size()));
    if (!sealed)
        return Status::Unavailable;
    const QByteArray bytes(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    LocalFree(out.pbData);
    m_settings.setValue(QLatin1String(SettingsKey), QString::fromLatin1(bytes.toBase64()));
    return Status::Ok;
}
