// The password in a real credential store: a private D-Bus session with gnome-keyring unlocked for the test
// (keyring-session.sh). The settings file must not hold the password in any form, nor its fallback.

#include <horolansettings.h>
#include <passwordstore.h>
#include <testsupport.h>

#include <QApplication>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// The last character lies outside ASCII, so a round trip checks the encoding too. Walrus is the
// plain ASCII part that the tests search the settings file for.
const QString Password = QStringLiteral("Keyring-Walrus-5521?\u00df");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test gets a temporary settings location and an emptied keyring entry from init(), and
// cleanup() undoes both overrides. The settings and the keyring are then looked at separately, so
// a password that merely reads back is not enough: it must also lie in the right place.
class TestKeychain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passwordGoesToTheKeyring();
    void plainEntryMovesToTheKeyring();
    void emptyPasswordIsPresent();
    void removedEntryReadsNotFound();

private:
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    QString m_keyFile;
};

void TestKeychain::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so without the private session no test
    // reaches the keyring of the user who runs it.
    if (qEnvironmentVariable("HOROLAN_KEYRING_SESSION") != QLatin1String("1"))
        QSKIP("needs dbus-run-session and gnome-keyring-daemon (run through keyring-session.sh)");
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
}

void TestKeychain::init()
{
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    m_keyFile = QDir(m_location->path()).filePath(QStringLiteral("password.key"));
    PasswordProtection::resetToDefaults();
    PasswordProtection::setKeyFile(m_keyFile);
    // Each test starts from an empty keyring entry.
    KeychainPasswordStore::forApplication()->remove();
}

void TestKeychain::cleanup()
{
    PasswordProtection::resetToDefaults();
    m_location.reset();
}

void TestKeychain::passwordGoesToTheKeyring()
{
    {
        // The inner scope destroys the settings object, which writes pending changes to disk
        // before the raw bytes are read.
        HorolanSettings settings;
        settings.setUsername(QStringLiteral("demo"));
        settings.setPassword(Password);
    }
    // Nothing of it in the settings: neither plain nor the encrypted fallback, and no key was needed.
    const QByteArray bytes = fileBytes(m_location->settingsFile());
    QVERIFY(bytes.contains("demo"));
    QVERIFY(!bytes.contains("Walrus"));
    QVERIFY(!bytes.contains(Password.toUtf8().toBase64()));
    HorolanSettings settings;
    QVERIFY(!settings.contains(QStringLiteral("password")));
    QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QVERIFY(!QFile::exists(m_keyFile));

    QCOMPARE(settings.password(), Password);
    // The keyring itself holds it under the application's identity.
    QString stored;
    auto store = KeychainPasswordStore::forApplication();
    QCOMPARE(store->read(&stored), PasswordStore::Status::Ok);
    QCOMPARE(stored, Password);
    // The factory hands out the base type, and timedOut() belongs to WaitingPasswordStore, hence
    // the cast. False means that the keyring answered by itself.
    QVERIFY(!static_cast<WaitingPasswordStore *>(store.get())->timedOut());
}

void TestKeychain::plainEntryMovesToTheKeyring()
{
    {
        HorolanSettings settings;
        settings.setValue(QStringLiteral("password"), Password);
    }
    // Reading is what migrates: password() returns the plain entry, stores it in the keyring and
    // removes it from the settings.
    QCOMPARE(HorolanSettings().password(), Password);
    QVERIFY(!fileBytes(m_location->settingsFile()).contains("Walrus"));
    QVERIFY(!HorolanSettings().contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QString stored;
    QCOMPARE(KeychainPasswordStore::forApplication()->read(&stored), PasswordStore::Status::Ok);
    QCOMPARE(stored, Password);
}

void TestKeychain::emptyPasswordIsPresent()
{
    HorolanSettings settings;
    // Null stands for no password stored, empty for a stored password without characters. The
    // keyring has to keep the two apart.
    QVERIFY(settings.password().isNull());
    settings.setPassword(QString());
    QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    const QString password = HorolanSettings().password();
    QVERIFY(!password.isNull());
    QVERIFY(password.isEmpty());
}

void TestKeychain::removedEntryReadsNotFound()
{
    HorolanSettings().setPassword(Password);
    auto store = KeychainPasswordStore::forApplication();
    // Ok shows that there was an entry to remove. Reading afterwards gives NotFound, not
    // Unavailable, and the settings report null.
    QCOMPARE(store->remove(), PasswordStore::Status::Ok);
    QString stored;
    QCOMPARE(store->read(&stored), PasswordStore::Status::NotFound);
    QVERIFY(HorolanSettings().password().isNull());
}

QTEST_MAIN(TestKeychain)
#include "tst_keychain.moc"
