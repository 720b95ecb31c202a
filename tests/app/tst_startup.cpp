// The start-up and sign-in sequence, run in process against the stand-in with a user answering each
// prompt; and the two prompts' forms.

#include <authenticationdialog.h>
#include <horolansettings.h>
#include <languageselectiondialog.h>
#include <mainwindow.h>
#include <passwordstore.h>
#include <startup.h>
#include <testsupport.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplashScreen>
#include <QTcpServer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What the user saw in one prompt.
struct Seen
{
    QString kind; // "language", "warning", "input", "credentials" or the class name
    QString title;
    QString text;     // message box text or input label
    QString value;    // input pre-fill, or the language prompt's entries
    QString username; // credentials prompt pre-fill
    QString password;
    QString cancelText; // the Cancel button's text, to see the framework's catalogue
    QString splashMessage;
    bool overSplash = false;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

QSplashScreen *splashScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<QSplashScreen *>(widget))
            return splash;
    }
    return nullptr;
}

QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

Seen describe(QWidget *modal)
{
    Seen seen;
    seen.kind = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    seen.overSplash = qobject_cast<QSplashScreen *>(modal->parentWidget()) != nullptr;
    if (QSplashScreen *splash = splashScreen())
        seen.splashMessage = splash->message();
    if (QPushButton *cancel = dialogButton(modal, QDialogButtonBox::Cancel))
        seen.cancelText = cancel->text();

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.kind = QStringLiteral("warning");
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.icon = box->icon();
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        seen.kind = QStringLiteral("input");
        seen.text = input->labelText();
        seen.value = input->textValue();
    } else if (auto *language = qobject_cast<LanguageSelectionDialog *>(modal)) {
        seen.kind = QStringLiteral("language");
        auto *combo = language->findChild<QComboBox *>(QStringLiteral("comboBoxLanguage"));
        QStringList entries;
        for (int i = 0; combo && i < combo->count(); ++i)
            entries << combo->itemText(i);
        seen.value = entries.join(QLatin1Char('|'));
        seen.username = QString::number(int(language->language()));
    } else if (auto *credentials = qobject_cast<AuthenticationDialog *>(modal)) {
        seen.kind = QStringLiteral("credentials");
        seen.username = credentials->username();
        seen.password = credentials->password();
    }
    return seen;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void click(QPushButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

using Answer = std::function<void(QWidget *)>;

Answer pressOk()
{
    return [](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            click(qobject_cast<QPushButton *>(box->button(QMessageBox::Ok)));
        else
            click(dialogButton(modal, QDialogButtonBox::Ok));
    };
}

Answer pressCancel()
{
    return [](QWidget *modal) { click(dialogButton(modal, QDialogButtonBox::Cancel)); };
}

Answer chooseLanguage(QLocale::Language language)
{
    return [language](QWidget *modal) {
        auto *combo = modal->findChild<QComboBox *>(QStringLiteral("comboBoxLanguage"));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findData(int(language)));
        click(dialogButton(modal, QDialogButtonBox::Ok));
    };
}

Answer enterUrl(const QString &url)
{
    return [url](QWidget *modal) {
        typeInto(modal->findChild<QLineEdit *>(), url);
        click(dialogButton(modal, QDialogButtonBox::Ok));
    };
}

Answer enterCredentials(const QString &username, const QString &password)
{
    return [username, password](QWidget *modal) {
        typeInto(modal->findChild<QLineEdit *>(QStringLiteral("lineEditUsername")), username);
        typeInto(modal->findChild<QLineEdit *>(QStringLiteral("lineEditPassword")), password);
        click(dialogButton(modal, QDialogButtonBox::Ok));
    };
}

// Plays the user: answers each modal prompt with the next scripted answer (any prompt beyond the script
// is cancelled, so a wrong turn ends instead of hanging) and handles the main window once it is shown.
class User : public QObject
{
public:
    explicit User(QList<Answer> script) : m_script(std::move(script))
    {
        connect(&m_timer, &QTimer::timeout, this, &User::look);
        m_timer.start(10);
    }

    QList<Seen> seen;
    bool mainWindowShown = false;
    QString mainWindowTitle;
    std::function<void(QMainWindow *)> onMainWindow = [](QMainWindow *window) { window->close(); };

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            seen.append(describe(modal));
            if (m_script.isEmpty()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            } else {
                m_script.takeFirst()(modal);
            }
            return;
        }
        // The main window counts as shown once it is on screen and the splash screen has closed itself.
        QSplashScreen *splash = splashScreen();
        if (mainWindowShown || (splash && splash->isVisible()))
            return;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<MainWindow *>(widget);
            if (window && window->isVisible()) {
                mainWindowShown = true;
                mainWindowTitle = window->windowTitle();
                onMainWindow(window);
                return;
            }
        }
    }

    QList<Answer> m_script;
    QTimer m_timer;
};

// A loopback URL on which nothing listens.
QString closedUrl(const QString &path)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return QString();
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languageSelectionDialog();
    void authenticationDialog();

    void firstStartInGerman();
    void invalidLanguageSelectionAsksAgain();
    void storedEnglishSkipsPrompts();
    void windowClosedAsSoonAsShown();
    void unreachableBaseUrl();
    void rejectedCredentials();
    void cancelEndsWithMinusOne_data();
    void cancelEndsWithMinusOne();
    void failedUserInformation();

private:
    // Stores what a run starts from; the release list points at the stand-in so nothing leaves loopback.
    void prepare(int language, const QString &url, const QString &username = QString(),
                 const QString &password = QString());

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<testsupport::Standin> m_standin;
};

void TestStartup::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    horolanInitResources();
}

void TestStartup::init()
{
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    PasswordProtection::setCredentialStoreFactory({});
    PasswordProtection::setKeyFile(QDir(m_location->path()).filePath(QStringLiteral("password.key")));
    m_standin = std::make_unique<testsupport::Standin>();
}

void TestStartup::cleanup()
{
    m_standin.reset();
    PasswordProtection::resetToDefaults();
    m_location.reset();
    QLocale::setDefault(QLocale::c());
}

void TestStartup::prepare(int language, const QString &url, const QString &username, const QString &password)
{
    HorolanSettings settings;
    if (language)
        settings.setLanguage(QLocale::Language(language));
    settings.setUrl(url);
    if (!username.isNull())
        settings.setUsername(username);
    if (!password.isNull())
        settings.setPassword(password);
    settings.setValue(QStringLiteral("releasesUrl"), QString(m_standin->baseUrl()).replace("/evoApps/", "/releases"));
}

void TestStartup::languageSelectionDialog()
{
    LanguageSelectionDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("LanguageSelectionDialog"));
    // Width as designed; the height is held to what the layout needs.
    QCOMPARE(dialog.width(), 400);
    QCOMPARE(dialog.maximumWidth(), 16777215);
    dialog.show();
    QCOMPARE(dialog.maximumHeight(), 0);
    QVERIFY(dialog.height() > 0);
    QCOMPARE(dialog.height(), dialog.minimumHeight());
    dialog.hide();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Language selection"));
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("labelTitle"));
    QVERIFY(title);
    QCOMPARE(title->font().pointSize(), 20);
    QCOMPARE(title->text(), QStringLiteral("Language selection"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Please select a language:"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxLanguage"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("labelLanguage"));
    QCOMPARE(label->text(), QStringLiteral("Language:"));
    QCOMPARE(label->buddy(), combo);
    auto *layout = dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    QCOMPARE(layout->count(), 4);
    QCOMPARE(layout->itemAt(2)->layout(), dialog.findChild<QFormLayout *>(QStringLiteral("formLayout")));
    QCOMPARE(layout->stretch(2), 1);
    QCOMPARE(layout->stretch(0) + layout->stretch(1) + layout->stretch(3), 0);
    QVERIFY(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")));

    // Entries and their data as plain integers, English first and current.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("English"));
    QCOMPARE(combo->itemData(0), QVariant(31));
    QCOMPARE(combo->itemText(1), QStringLiteral("German"));
    QCOMPARE(combo->itemData(1), QVariant(42));
    QCOMPARE(dialog.language(), QLocale::English);

    dialog.setLanguage(QLocale::German);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(dialog.language(), QLocale::German);
    dialog.setLanguage(QLocale::French);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(dialog.language(), QLocale::AnyLanguage);
    combo->addItem(QStringLiteral("Klingon"), QStringLiteral("tlh"));
    combo->setCurrentIndex(2);
    QCOMPARE(dialog.language(), QLocale::AnyLanguage);
}

void TestStartup::authenticationDialog()
{
    AuthenticationDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AuthenticationDialog"));
    QCOMPARE(dialog.width(), 394);
    dialog.show();
    QCOMPARE(dialog.maximumHeight(), 0);
    QCOMPARE(dialog.height(), dialog.minimumHeight());
    dialog.hide();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Authentication"));
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("labelTitle"));
    QCOMPARE(title->font().pointSize(), 20);
    QCOMPARE(title->text(), QStringLiteral("Authentication"));
    auto *logo = dialog.findChild<QLabel *>(QStringLiteral("labelLogo"));
    QCOMPARE(logo->minimumSize(), QSize(48, 48));
    QCOMPARE(logo->maximumSize(), QSize(48, 48));
    QVERIFY(logo->hasScaledContents());
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), QSize(64, 64));

    auto *username = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditUsername"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditPassword"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelUsername"))->buddy(), username);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelPassword"))->buddy(), password);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelUsername"))->text(), QStringLiteral("Username:"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelPassword"))->text(), QStringLiteral("Password:"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(username->echoMode(), QLineEdit::Normal);

    // Texts pass unchanged, spaces included; empty fields are accepted.
    dialog.setUsername(QStringLiteral(" demo "));
    dialog.setPassword(QStringLiteral(" p w "));
    QCOMPARE(username->text(), QStringLiteral(" demo "));
    QCOMPARE(dialog.password(), QStringLiteral(" p w "));
    dialog.setUsername(QString());
    QTimer::singleShot(0, &dialog, [&dialog]() { click(dialogButton(&dialog, QDialogButtonBox::Ok)); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QTimer::singleShot(0, &dialog, [&dialog]() { click(dialogButton(&dialog, QDialogButtonBox::Cancel)); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestStartup::firstStartInGerman()
{
    prepare(0, m_standin->baseUrl());
    User user({chooseLanguage(QLocale::German), enterCredentials(QStringLiteral("demo"), QStringLiteral("demo"))});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 2);
    const Seen &language = user.seen[0];
    QCOMPARE(language.kind, QStringLiteral("language"));
    QCOMPARE(language.title, QStringLiteral("Language selection"));
    QCOMPARE(language.value, QStringLiteral("English|German"));
    QCOMPARE(language.splashMessage, QStringLiteral("Loading settings..."));
    QVERIFY(language.overSplash);

    // From here on the catalogues apply: the program's and the framework's (the Cancel button).
    const Seen &credentials = user.seen[1];
    QCOMPARE(credentials.kind, QStringLiteral("credentials"));
    QCOMPARE(credentials.title, QStringLiteral("Authentifizierung"));
    QCOMPARE(credentials.username, QString());
    QCOMPARE(credentials.password, QString());
    QCOMPARE(credentials.splashMessage, QStringLiteral("Authentifiziere..."));
    QCOMPARE(credentials.cancelText, QStringLiteral("Abbrechen"));
    QVERIFY(credentials.overSplash);

    QVERIFY(user.mainWindowShown);
    HorolanSettings settings;
    QCOMPARE(settings.value(QStringLiteral("language")).toInt(), 42);
    QCOMPARE(settings.username(), QStringLiteral("demo"));
    QCOMPARE(settings.password(), QStringLiteral("demo"));
    QCOMPARE(QLocale().language(), QLocale::German);
    QCOMPARE(QLocale().country(), QLocale::Austria);
}

void TestStartup::invalidLanguageSelectionAsksAgain()
{
    prepare(0, m_standin->baseUrl());
    User user({chooseLanguage(QLocale::French), pressOk(), chooseLanguage(QLocale::English), pressCancel()});
    QCOMPARE(horolanStartup(*qApp), -1);

    QCOMPARE(user.seen.size(), 4);
    QCOMPARE(user.seen[1].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[1].title, QStringLiteral("Invalid language selection!"));
    QCOMPARE(user.seen[1].text, QStringLiteral("Invalid language selection!\n\nYou did not select a valid language!"));
    QCOMPARE(user.seen[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(user.seen[1].icon, QMessageBox::Warning);
    QVERIFY(user.seen[1].overSplash);
    // The same prompt again, its selection kept (none).
    QCOMPARE(user.seen[2].kind, QStringLiteral("language"));
    QCOMPARE(user.seen[2].username, QStringLiteral("0"));
    QCOMPARE(user.seen[3].kind, QStringLiteral("credentials"));
    QCOMPARE(user.seen[3].title, QStringLiteral("Authentication"));
    // Stored at once, before the later cancel.
    QCOMPARE(HorolanSettings().language(), QLocale::English);
}

void TestStartup::storedEnglishSkipsPrompts()
{
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    User user({});
    user.onMainWindow = [](QMainWindow *window) { QTimer::singleShot(0, window, []() { QCoreApplication::exit(7); }); };
    // No framework catalogue for English beside the program; the program's English one holds no messages.
    QTest::ignoreMessage(QtDebugMsg, "could not load translation \"qt\"");
    QTest::ignoreMessage(QtDebugMsg, "could not install translation \"horolan\"");
    QCOMPARE(horolanStartup(*qApp), 7);

    QVERIFY(user.seen.isEmpty());
    QVERIFY(user.mainWindowShown);
    QCOMPARE(m_standin->server().received(standin::Operation::Login).size(), size_t(1));
    QCOMPARE(m_standin->server().received(standin::Operation::UserInfo).size(), size_t(1));

    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("ostrel-software"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("ostrel-software.example"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("horolan"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.2"));
    QMessageLogContext context("startup.cpp", 1, "int horolanStartup(QApplication&)", "default");
    const QString line = qFormatLogMessage(QtWarningMsg, context, QStringLiteral("something odd"));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[W\\] "
                                               "horolanStartup\\(\\): something odd$"))
                 .match(line)
                 .hasMatch(),
             qPrintable(line));
}

// Closing the main window the moment it appears (while the splash screen still waits for it) must end
// the event loop, not leave it running without a window.
void TestStartup::windowClosedAsSoonAsShown()
{
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    struct CloseOnShow : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<MainWindow *>(watched))
                QTimer::singleShot(0, static_cast<QWidget *>(watched), &QWidget::close);
            return false;
        }
    } closer;
    qApp->installEventFilter(&closer);
    // A hang ends here with a code the test rejects; the timer dies with this test function, so it can
    // never end a later test's event loop.
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, this, []() { QCoreApplication::exit(99); });
    hang.start(120000);
    const int code = horolanStartup(*qApp);
    qApp->removeEventFilter(&closer);
    QCOMPARE(code, 0);
}

void TestStartup::unreachableBaseUrl()
{
    const QString firstBad = closedUrl(QStringLiteral("evoApps/"));
    const QString secondBad = closedUrl(QStringLiteral("other/"));
    prepare(31, firstBad, QStringLiteral("demo"), QStringLiteral("demo"));
    User user({pressOk(), enterUrl(secondBad), pressOk(), enterUrl(m_standin->baseUrl())});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 4);
    QCOMPARE(user.seen[0].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not access Horolan!"));
    QCOMPARE(user.seen[0].text, QStringLiteral("Could not access Horolan!\n\nRequest error occured: 1"));
    QCOMPARE(user.seen[0].splashMessage, QStringLiteral("Loading login page..."));
    QCOMPARE(user.seen[1].kind, QStringLiteral("input"));
    QCOMPARE(user.seen[1].title, QStringLiteral("Base url"));
    QCOMPARE(user.seen[1].text, QStringLiteral("Please enter the base url to the Horolan:"));
    QCOMPARE(user.seen[1].value, firstBad);
    QVERIFY(user.seen[1].overSplash);
    // The second URL was stored before it was tried, and offered again after it failed.
    QCOMPARE(user.seen[2].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[3].value, secondBad);

    QVERIFY(user.mainWindowShown);
    QCOMPARE(HorolanSettings().url(), m_standin->baseUrl());
}

void TestStartup::rejectedCredentials()
{
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("Wrong-Password-1"));
    User user({pressOk(), enterCredentials(QStringLiteral("demo"), QStringLiteral("demo"))});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 2);
    QCOMPARE(user.seen[0].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not authenticate with Horolan!"));
    QCOMPARE(user.seen[0].text, QStringLiteral("Could not authenticate with Horolan!\n\n"
                                               "Authentication failure. Please check username and password."));
    QCOMPARE(user.seen[0].splashMessage, QStringLiteral("Authenticating..."));
    QCOMPARE(user.seen[1].kind, QStringLiteral("credentials"));
    QCOMPARE(user.seen[1].username, QStringLiteral("demo"));
    QCOMPARE(user.seen[1].password, QStringLiteral("Wrong-Password-1"));

    QVERIFY(user.mainWindowShown);
    QCOMPARE(m_standin->server().received(standin::Operation::Login).size(), size_t(2));
    QCOMPARE(HorolanSettings().password(), QStringLiteral("demo"));
}

void TestStartup::cancelEndsWithMinusOne_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("warnings"); // OK'd before the prompt that is cancelled
    QTest::addColumn<QString>("cancelled");

    QTest::newRow("language prompt") << 0 << true << QString() << QString() << 0 << "language";
    QTest::newRow("base url input") << 31 << false << "demo"
                                    << "demo" << 1 << "input";
    QTest::newRow("first credentials prompt, username stored")
        << 31 << true << "demo" << QString() << 0 << "credentials";
    QTest::newRow("credentials prompt after failed sign-in") << 31 << true << "demo"
                                                             << "nope" << 1 << "credentials";
}

void TestStartup::cancelEndsWithMinusOne()
{
    QFETCH(int, language);
    QFETCH(bool, reachable);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(int, warnings);
    QFETCH(QString, cancelled);

    const QString url = reachable ? m_standin->baseUrl() : closedUrl(QStringLiteral("evoApps/"));
    prepare(language, url, username, password);
    QList<Answer> script;
    for (int i = 0; i < warnings; ++i)
        script << pressOk();
    script << pressCancel();
    User user(script);
    QCOMPARE(horolanStartup(*qApp), -1);

    QCOMPARE(user.seen.size(), warnings + 1);
    QCOMPARE(user.seen.last().kind, cancelled);
    QVERIFY(!user.mainWindowShown);
    if (cancelled == QLatin1String("credentials") && password.isNull()) {
        // The first prompt comes up empty even though a username is stored.
        QCOMPARE(user.seen.last().username, QString());
    }
    if (cancelled == QLatin1String("language"))
        QCOMPARE(HorolanSettings().language(), QLocale::AnyLanguage);
}

void TestStartup::failedUserInformation()
{
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    m_standin->server().pushOverride(standin::Operation::UserInfo, failure);
    User user({pressOk()});
    QCOMPARE(horolanStartup(*qApp), -1);

    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not get user information!"));
    QCOMPARE(user.seen[0].text, QStringLiteral("Could not get user information!\n\nRequest error occured: 401"));
    QCOMPARE(user.seen[0].splashMessage, QStringLiteral("Getting user information..."));
    QVERIFY(!user.mainWindowShown);
    QCOMPARE(m_standin->server().received(standin::Operation::UserInfo).size(), size_t(1));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
