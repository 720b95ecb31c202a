// The start-up and sign-in sequence, run in process against the stand-in with a user answering each
// prompt; and the two prompts' forms.

#include <authenticationdialog.h>
#include <clock.h>
#include <dayengine.h>
#include <horolansettings.h>
#include <instance.h>
#include <languageselectiondialog.h>
#include <lastrun.h>
#include <mainwindow.h>
#include <passwordstore.h>
#include <pendingstore.h>
#include <startup.h>
#include <testlanguages.h>
#include <testsupport.h>
#include <trayindicator.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSplashScreen>
#include <QTcpServer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// What the user saw in one prompt.
struct Seen
{
    QString kind; // "language", "warning", "input", "credentials" or the class name
    QString title;
    QString text;     // message box text or input label
    QString value;    // input pre-fill, or the language prompt's entries
    // The language prompt borrows this field for its selected language as a number: "0" stands for
    // QLocale::AnyLanguage, meaning nothing valid is selected.
    QString username; // credentials prompt pre-fill
    QString password;
    QString cancelText; // the Cancel button's text, to see the framework's catalogue
    QString splashMessage;
    // True if the prompt's parent widget is the splash screen.
    bool overSplash = false;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts; // every button of a message box, the default one first
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
};

// Finds the splash screen among the top-level widgets, because the start-up code hands out no
// pointer to it. Returns null before it exists and after it is gone, so callers must check.
QSplashScreen *splashScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<QSplashScreen *>(widget))
            return splash;
    }
    return nullptr;
}

// Finds a standard button through the dialog's button box. The result is null if the dialog has no
// button box or the box lacks that button; click() turns a null into a test failure.
QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

// Takes down what a prompt shows without changing it. The general fields are read first for any
// widget, then one branch per known dialog type replaces the class name in `kind` with a short
// word. A dialog of an unknown type keeps its class name, which makes an unexpected prompt easy to
// spot in a failed comparison.
Seen describe(QWidget *modal)
{
    Seen seen;
    seen.kind = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    seen.overSplash = qobject_cast<QSplashScreen *>(modal->parentWidget()) != nullptr;
    // The message is read while the prompt is up, as the splash screen shows a different one at
    // each stage of the start-up. It tells a test at which stage the prompt came.
    if (QSplashScreen *splash = splashScreen())
        seen.splashMessage = splash->message();
    if (QPushButton *cancel = dialogButton(modal, QDialogButtonBox::Cancel))
        seen.cancelText = cancel->text();

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.kind = QStringLiteral("warning");
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        // The default button goes first whatever its place in the box, and the loop below then
        // skips it. A box with OK as default and "Work offline" gives "OK", "Work offline" on a
        // platform that orders the buttons the other way round too.
        if (box->defaultButton())
            seen.buttonTexts << box->defaultButton()->text();
        for (QAbstractButton *button : box->buttons())
            if (button != box->defaultButton())
                seen.buttonTexts << button->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        seen.kind = QStringLiteral("input");
        seen.text = input->labelText();
        seen.value = input->textValue();
    } else if (auto *language = qobject_cast<LanguageSelectionDialog *>(modal)) {
        seen.kind = QStringLiteral("language");
        auto *combo = language->findChild<QComboBox *>(QStringLiteral("comboBoxLanguage"));
        QStringList entries;
        // The null check is part of the loop condition, so a dialog without the combo box gives an
        // empty list here instead of a crash.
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

// Replaces the whole content of a field by real key events, so that the widget handles them as it
// would a user's typing. The selection makes the first key overwrite the pre-fill.
void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    // keyClicks() sends nothing for an empty text and would leave the pre-fill standing; the
    // Delete key removes the selected text instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// A failed QVERIFY records the failure and returns from this function only. The caller carries on,
// so a prompt whose button is missing stays open.
void click(QPushButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

using Answer = std::function<void(QWidget *)>;

// The functions from here on build answers and do not act themselves: each returns a closure that
// User calls later with the prompt then on screen. They capture their arguments by value, because
// the script outlives the expression that made it.
Answer pressOk()
{
    return [](QWidget *modal) {
        // A message box knows its standard buttons itself; for other dialogs they are looked up in
        // the button box.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            click(qobject_cast<QPushButton *>(box->button(QMessageBox::Ok)));
        else
            click(dialogButton(modal, QDialogButtonBox::Ok));
    };
}

// For a button that is not one of the standard ones and can be told only by its object name.
Answer pressButton(const QString &objectName)
{
    return [objectName](QWidget *modal) { click(modal->findChild<QPushButton *>(objectName)); };
}

Answer pressCancel()
{
    return [](QWidget *modal) { click(dialogButton(modal, QDialogButtonBox::Cancel)); };
}

// A language that is not in the list gives findData() == -1, and setting index -1 clears the
// selection. Pressing OK then submits the prompt with no language chosen, which
// invalidLanguageSelectionAsksAgain() relies on.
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
        // The input dialog's line edit is taken by type, as the first one found; the dialog has a
        // single text to enter.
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
        // Polling every 10 ms needs no hook in the program. A prompt is found on the first tick
        // after it has become visible.
        m_timer.start(10);
    }

    QList<Seen> seen;
    bool mainWindowShown = false;
    QString mainWindowTitle;
    // Called once, on the first tick that finds the main window ready. The default closes the
    // window, which ends the event loop with 0; tests that look at the window or want another exit
    // code replace it before the start.
    std::function<void(QMainWindow *)> onMainWindow = [](QMainWindow *window) { window->close(); };

private:
    // One step of the user: answer a prompt if there is one, otherwise see whether the main window
    // is ready. A prompt comes first, so a message box over the main window is answered before the
    // window is looked at.
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Recorded before the answer is given, and also when the script has run out, so a
            // surplus prompt shows up in the count of `seen`.
            seen.append(describe(modal));
            if (m_script.isEmpty()) {
                // reject() ends a dialog with the result of a cancel. A modal widget that is not a
                // dialog has no such result and is closed.
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            } else {
                // The answer leaves the script before it runs, so it cannot be given a second
                // time; the list's first entry belongs to the next prompt.
                m_script.takeFirst()(modal);
            }
            return;
        }
        // The main window counts as shown once it is on screen and the splash screen has closed itself.
        QSplashScreen *splash = splashScreen();
        // The flag makes this a one-time event: later ticks end here and onMainWindow is not
        // called again.
        if (mainWindowShown || (splash && splash->isVisible()))
            return;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<MainWindow *>(widget);
            if (window && window->isVisible()) {
                // Set before the callback, which may wait in an event loop of its own for some
                // time.
                mainWindowShown = true;
                mainWindowTitle = window->windowTitle();
                onMainWindow(window);
                return;
            }
        }
    }

    // Answers still to be given, in the order of the prompts.
    QList<Answer> m_script;
    QTimer m_timer;
};

// A credential store kept in memory that answers at once, or never (`answers` false).
class MemoryCredentialStore : public WaitingPasswordStore
{
public:
    // Kept outside the store object, because the factory may make several stores in one run: they
    // all work on the same contents, and the test can read them after the run.
    struct Contents
    {
        bool answers = true;
        QString password; // null: nothing stored
        // Counts requests, including those left unanswered, so a test can tell whether a silent
        // store was asked again.
        int calls = 0;
    };

    // Holds a reference: `contents` must outlive the store.
    explicit MemoryCredentialStore(Contents &contents) : m_contents(contents) {}

protected:
    // Answers by calling finish() from within the request, with the ticket that was passed in so
    // the result is matched to its request. If `answers` is false it returns without finish(), and
    // the waiting side has to give up by its own timeout.
    void start(Operation operation, const QString &password, int ticket) override
    {
        ++m_contents.calls;
        if (!m_contents.answers)
            return;
        if (operation == Operation::Read) {
            // Null means nothing is stored and gives NotFound; an empty but non-null password is a
            // stored one and gives Ok.
            finish(ticket, m_contents.password.isNull() ? Status::NotFound : Status::Ok, m_contents.password);
            return;
        }
        // Write and Remove share this line: anything but a write sets the password to null, which
        // a later read reports as NotFound.
        m_contents.password = operation == Operation::Write ? password : QString();
        finish(ticket, Status::Ok);
    }

private:
    Contents &m_contents;
};

// A loopback URL on which nothing listens.
QString closedUrl(const QString &path)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port. Listening for a moment and closing again gives a
    // number that was free just now, so a connection to it is refused quickly instead of running
    // into a timeout. If listening fails, the result is a null string.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return QString();
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path);
}

// A credential store that never works, as on a desktop without a secret service.
class BrokenCredentialStore : public PasswordStore
{
public:
    Status read(QString *) override { return Status::Unavailable; }
    Status write(const QString &) override { return Status::Unavailable; }
    Status remove() override { return Status::Unavailable; }
};

// Shared by all tests of this file and not emptied by init(); a test that reads it clears it
// before installing the handler.
QStringList capturedLog;
// Takes the place of the current message handler for the length of a run. It keeps the text and
// drops type and context, so the tests search by wording.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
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
    void serverTextInWarningIsText();
    void cancelEndsWithMinusOne_data();
    void cancelEndsWithMinusOne();
    void failedUserInformation();
    void defaultInactivityLimit();
    void credentialStore_data();
    void credentialStore();
    void unstorablePasswordServesThisRun_data();
    void unstorablePasswordServesThisRun();
    void workOfflineOffered_data();
    void workOfflineOffered();
    void workOffline();
    void lastRunOfAnotherUser();

private:
    // A run that signs in and ends once the window has loaded its day and projects.
    void runToLoadedWindow();
    // Stores what a run starts from; the release list points at the stand-in so nothing leaves loopback.
    void prepare(int language, const QString &url, const QString &username = QString(),
                 const QString &password = QString());

    // The temporary folder that holds the settings, key file, last run and pending presses of one
    // test.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    // The server the program talks to. The tests push answers to it and read the requests it
    // received.
    std::unique_ptr<testsupport::Standin> m_standin;
};

void TestStartup::initTestCase()
{
    // A QSettings made without arguments finds its storage by these names. prepare() writes
    // settings before horolanStartup() has had a chance to set them, so they are needed here
    // first.
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    horolanInitResources();
}

void TestStartup::init()
{
    // Comes first because the paths below are built from this folder. Opening settings before it
    // exists would not go to the test's own location.
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    // An empty factory, so no test reaches the real credential store of the machine; tests about
    // such a store set their own.
    PasswordProtection::setCredentialStoreFactory({});
    PasswordProtection::setKeyFile(QDir(m_location->path()).filePath(QStringLiteral("password.key")));
    m_standin = std::make_unique<testsupport::Standin>();
    LastRun::setDefaultPath(QDir(m_location->path()).filePath(QStringLiteral("last-run.json")));
    PendingStore::setDefaultPath(QDir(m_location->path()).filePath(QStringLiteral("pending-presses.jsonl")));
}

void TestStartup::cleanup()
{
    m_standin.reset();
    LastRun::setDefaultPath(QString());
    PendingStore::setDefaultPath(QString());
    // An invalid time undoes the fixed clock that workOffline() sets.
    Clock::setFixed(QDateTime());
    PasswordProtection::resetToDefaults();
    m_location.reset();
    // A German start leaves German as the default locale of the process, which would change what
    // later tests see.
    QLocale::setDefault(QLocale::c());
}

void TestStartup::prepare(int language, const QString &url, const QString &username, const QString &password)
{
    // These settings are gone before the program starts, as they end with this function, and the
    // program opens its own.
    HorolanSettings settings;
    // 0 stores no language, which makes the next start a first start with the language prompt.
    // Other values are stored as given: they are QLocale::Language numbers, the form in which the
    // program saves a choice.
    if (language)
        settings.setValue(QStringLiteral("language"), language);
    settings.setUrl(url);
    // Null and empty differ here: a null string leaves the value unset, as on a new installation,
    // while an empty one would be stored.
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
    // The layout hands its minimum size to the dialog when it is activated, which showing it
    // brings about; the height can be checked only from here on.
    dialog.show();
    // Qt applies the minimum size after the maximum, so a maximum height of 0 pins the dialog to
    // the minimum that its layout sets. It follows larger fonts and longer translations but cannot
    // be dragged taller.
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
    // The form row takes all spare height. Stretch factors are not negative, so the sum of 0 below
    // means that the other three rows have none.
    QCOMPARE(layout->stretch(2), 1);
    QCOMPARE(layout->stretch(0) + layout->stretch(1) + layout->stretch(3), 0);
    QVERIFY(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")));

    // Entries and their data as plain integers, in the list's order, English first and current.
    QCOMPARE(combo->count(), int(std::size(HorolanLanguages)));
    for (int i = 0; i < combo->count(); ++i) {
        QCOMPARE(combo->itemText(i), QLatin1String(HorolanLanguages[i].name));
        QCOMPARE(combo->itemData(i), QVariant(int(HorolanLanguages[i].language)));
    }
    QCOMPARE(HorolanLanguages[0].language, QLocale::English);
    QCOMPARE(dialog.language(), QLocale::English);

    dialog.setLanguage(QLocale::German);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(dialog.language(), QLocale::German);
    // With a language outside the list the selection is cleared instead of left at the previous
    // entry, and the dialog reports AnyLanguage. The start-up takes that as an invalid choice.
    dialog.setLanguage(testsupport::languageWeDoNotHave());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(dialog.language(), QLocale::AnyLanguage);
    // An entry whose data is not a number must also read as no language, although it is selected.
    combo->addItem(QStringLiteral("Klingon"), QStringLiteral("tlh"));
    combo->setCurrentIndex(combo->count() - 1);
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
    // The picture is larger than its fixed 48 by 48 label and is scaled down by it, which leaves
    // detail for high resolution screens.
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
    // exec() blocks until the dialog closes, so the click is queued beforehand and runs once the
    // dialog's own event loop has started. By then the dialog is visible and can take a mouse
    // click.
    QTimer::singleShot(0, &dialog, [&dialog]() { click(dialogButton(&dialog, QDialogButtonBox::Ok)); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QTimer::singleShot(0, &dialog, [&dialog]() { click(dialogButton(&dialog, QDialogButtonBox::Cancel)); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestStartup::firstStartInGerman()
{
    // No language, username or password: a new installation with nothing but the server's address.
    prepare(0, m_standin->baseUrl());
    User user({chooseLanguage(QLocale::German), enterCredentials(QStringLiteral("demo"), QStringLiteral("demo"))});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 2);
    const Seen &language = user.seen[0];
    QCOMPARE(language.kind, QStringLiteral("language"));
    QCOMPARE(language.title, QStringLiteral("Language selection"));
    QCOMPARE(language.value, testsupport::languageNames().join(QLatin1Char('|')));
    // Still English, as no language has been chosen yet; the message seen with the next prompt is
    // already German.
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
    // The language is stored as its QLocale number, here the one for German.
    QCOMPARE(settings.value(QStringLiteral("language")).toInt(), 42);
    QCOMPARE(settings.username(), QStringLiteral("demo"));
    QCOMPARE(settings.password(), QStringLiteral("demo"));
    QCOMPARE(QLocale().language(), QLocale::German);
    // German is set up as the Austrian locale, so dates and numbers follow that country's habits.
    QCOMPARE(QLocale().country(), QLocale::Austria);
}

void TestStartup::invalidLanguageSelectionAsksAgain()
{
    prepare(0, m_standin->baseUrl());
    // Four answers for four prompts: OK without a selection, OK on the warning, a valid choice,
    // then Cancel at the credentials. The last one ends the run with -1 without a main window.
    User user({chooseLanguage(testsupport::languageWeDoNotHave()), pressOk(), chooseLanguage(QLocale::English),
               pressCancel()});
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
    // The exit is queued, so it runs from the event loop and not from inside User::look(). Code 7
    // is none that the start-up returns by itself in these tests, which shows that the event
    // loop's result is passed through.
    user.onMainWindow = [](QMainWindow *window) { QTimer::singleShot(0, window, []() { QCoreApplication::exit(7); }); };
    // No framework catalogue for English beside the program, and the program's English one holds no
    // messages: English needs none, so nothing about catalogues is logged.
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const int code = horolanStartup(*qApp);
    // Put back before the first check: a failing QCOMPARE returns at once and would leave
    // captureLog() in place for the following tests.
    qInstallMessageHandler(previous);
    QCOMPARE(code, 7);
    QCOMPARE(capturedLog.filter(QStringLiteral("translation")), QStringList());

    QVERIFY(user.seen.isEmpty());
    QVERIFY(user.mainWindowShown);
    // One sign-in and one request for the user information serve the whole start; a second would
    // mean that some step signs in again needlessly.
    QCOMPARE(m_standin->server().received(standin::Operation::Login).size(), size_t(1));
    QCOMPARE(m_standin->server().received(standin::Operation::UserInfo).size(), size_t(1));

    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("ostrel-software"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("ostrel-software.example"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("horolan"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(HOROLAN_VERSION));
    // Wayland's app id: docks tie the window to the menu entry (and its actions) of this name.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.ostrel_software.horolan"));
    QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(InstanceServer::ServiceName));
    // qFormatLogMessage() applies the message pattern that the start-up has set. The context
    // carries a full signature, as compilers deliver it, and the line must show just
    // "horolanStartup()" with the time and the level letter W for a warning.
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
    // This test uses no User, whose timer would close the window up to 10 ms later and only after
    // the splash screen has gone. The filter sees the Show event itself.
    struct CloseOnShow : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // An application-wide filter runs before the window has handled the event. The close
            // is therefore queued, so that the window is fully shown first. The type check makes
            // the cast below valid.
            if (event->type() == QEvent::Show && qobject_cast<MainWindow *>(watched))
                QTimer::singleShot(0, static_cast<QWidget *>(watched), &QWidget::close);
            // The event goes on to its receiver; the filter only listens.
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
    // The two addresses may get the same port, since the first is free again when the second is
    // chosen. The different paths keep them apart, so the checks on the pre-fill can tell which
    // was offered.
    const QString firstBad = closedUrl(QStringLiteral("evoApps/"));
    const QString secondBad = closedUrl(QStringLiteral("other/"));
    prepare(31, firstBad, QStringLiteral("demo"), QStringLiteral("demo"));
    // Both bad addresses give a warning and then the input prompt; the third address is the
    // working one. The stored username and password are then used without a prompt.
    User user({pressOk(), enterUrl(secondBad), pressOk(), enterUrl(m_standin->baseUrl())});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 4);
    QCOMPARE(user.seen[0].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not access Horolan!"));
    // 1 is QNetworkReply::ConnectionRefusedError, which is why the addresses must point at a
    // closed port and not at an unreachable host.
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
    // The refused password is offered again, so that a small typing error can be corrected without
    // entering it all.
    QCOMPARE(user.seen[1].password, QStringLiteral("Wrong-Password-1"));

    QVERIFY(user.mainWindowShown);
    // The refused sign-in and the one after the prompt.
    QCOMPARE(m_standin->server().received(standin::Operation::Login).size(), size_t(2));
    // The corrected password has replaced the refused one in the settings.
    QCOMPARE(HorolanSettings().password(), QStringLiteral("demo"));
}

// The reason after the blank line is the server's: its markup is shown as typed.
void TestStartup::serverTextInWarningIsText()
{
    standin::Override odd;
    odd.status = 302;
    odd.headers = {{"Location", "/evoApps/<b>odd</b>"}};
    odd.body = "";
    m_standin->server().pushOverride(standin::Operation::Login, odd);
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    User user({pressOk(), enterCredentials(QStringLiteral("demo"), QStringLiteral("demo"))});
    QCOMPARE(horolanStartup(*qApp), 0);

    QCOMPARE(user.seen.size(), 2);
    QCOMPARE(user.seen[0].kind, QStringLiteral("warning"));
    QCOMPARE(user.seen[0].text, QStringLiteral("Could not authenticate with Horolan!\n\n"
                                               "An unknown authentication failure occured. Redirected to: "
                                               "/evoApps/<b>odd</b>"));
    // With the default, Qt::AutoText, Qt would recognise the tags and show "odd" in bold. The text
    // alone would compare equal in both cases, hence the check of the format.
    QCOMPARE(user.seen[0].textFormat, Qt::PlainText);
    QVERIFY(user.mainWindowShown);
}

void TestStartup::cancelEndsWithMinusOne_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("warnings"); // OK'd before the prompt that is cancelled
    QTest::addColumn<QString>("cancelled");

    // The columns drive prepare() and the script. This row stores no language, so the first prompt
    // is the one to cancel; the null strings leave username and password unset.
    QTest::newRow("language prompt") << 0 << true << QString() << QString() << 0 << "language";
    // Unreachable server: one warning is confirmed, then the input prompt for the address is
    // cancelled, which makes two prompts.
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
    // The script is the row's number of OK answers followed by one Cancel. With 1 warning the run
    // shows 2 prompts, and the last is the cancelled one.
    for (int i = 0; i < warnings; ++i)
        script << pressOk();
    script << pressCancel();
    User user(script);
    QCOMPARE(horolanStartup(*qApp), -1);

    QCOMPARE(user.seen.size(), warnings + 1);
    QCOMPARE(user.seen.last().kind, cancelled);
    QVERIFY(!user.mainWindowShown);
    // A missing password tells the first credentials prompt from the one after a failed sign-in,
    // which does offer the stored values.
    if (cancelled == QLatin1String("credentials") && password.isNull()) {
        // The first prompt comes up empty even though a username is stored.
        QCOMPARE(user.seen.last().username, QString());
    }
    // A cancelled language prompt stores nothing, so the next start asks again.
    if (cancelled == QLatin1String("language"))
        QCOMPARE(HorolanSettings().language(), QLocale::AnyLanguage);
}

void TestStartup::failedUserInformation()
{
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    // Signing in works, but the request after it fails. There is no prompt to put that right, so
    // the run ends with -1 once the warning is confirmed.
    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    m_standin->server().pushOverride(standin::Operation::UserInfo, failure);
    User user({pressOk()});
    QCOMPARE(horolanStartup(*qApp), -1);

    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not get user information!"));
    // 401 is not the HTTP status here: it is QNetworkReply::InternalServerError, the value to
    // which Qt maps the HTTP status 500 sent above.
    QCOMPARE(user.seen[0].text, QStringLiteral("Could not get user information!\n\nRequest error occured: 401"));
    QCOMPARE(user.seen[0].splashMessage, QStringLiteral("Getting user information..."));
    QVERIFY(!user.mainWindowShown);
    // The failed request is not repeated.
    QCOMPARE(m_standin->server().received(standin::Operation::UserInfo).size(), size_t(1));
}

// The program's client keeps the 30-second inactivity limit on its access object and so on every request,
// the update check's included.
void TestStartup::defaultInactivityLimit()
{
    QCOMPARE(int(Horolan::DefaultTransferTimeout), 30000);
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    // Held, so that their replies are still there to look at once the window is shown.
    standin::Override held;
    held.neverAnswer = true;
    m_standin->server().pushOverride(standin::Operation::GetProjects, held);
    m_standin->server().pushOverride(standin::Operation::Releases, held);

    // Stays -1 if the client is not found, which the comparison after the run then reports.
    int managerLimit = -1;
    QStringList heldPaths; // of the held replies
    QList<int> limits;     // of every reply under way
    User user({});
    // Just collects values; the checks follow after the run. A failing check in here would return
    // from the closure before the window is closed and leave the program running.
    user.onMainWindow = [&](QMainWindow *window) {
        if (auto *client = qApp->findChild<Horolan *>()) {
            managerLimit = client->manager()->transferTimeout();
            for (QNetworkReply *reply : client->manager()->findChildren<QNetworkReply *>()) {
                // Finished replies may still be children of the manager, but they are not under
                // way.
                if (!reply->isRunning())
                    continue;
                limits << reply->request().transferTimeout();
                const QString path = reply->url().path();
                if (path.endsWith(QLatin1String("/combobox")) || path == QLatin1String("/releases"))
                    heldPaths << path;
            }
        }
        window->close();
    };
    QCOMPARE(horolanStartup(*qApp), 0);

    QVERIFY(user.mainWindowShown);
    QCOMPARE(managerLimit, 30000);
    // findChildren() returns the replies in the order of their creation, which depends on the
    // start-up; sorting makes the comparison independent of it.
    heldPaths.sort();
    // Both held requests were found running, so the loop below cannot pass on an empty list.
    QCOMPARE(heldPaths, (QStringList{"/evoApps/json/combobox", "/releases"}));
    for (int limit : limits)
        QCOMPARE(limit, 30000);
}

void TestStartup::credentialStore_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("stored"); // in the credential store before the start
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("encryptedAfter"); // the settings hold the password in encrypted form

    QTest::newRow("store holds the password") << true << "demo" << false << "demo" << false;
    // The first sign-in needs the prompt, and the typed password then goes into the store and not
    // into the settings.
    QTest::newRow("store holds nothing") << true << QString() << true << "demo" << false;
    // The prompt comes up once the store's watchdog gives up; the rest of the run keeps away from it.
    QTest::newRow("store never answers") << false << QString() << true << QString() << true;
}

void TestStartup::credentialStore()
{
    QFETCH(bool, answers);
    QFETCH(QString, stored);
    QFETCH(bool, prompted);
    QFETCH(QString, storedAfter);
    QFETCH(bool, encryptedAfter);
    MemoryCredentialStore::Contents store;
    store.answers = answers;
    store.password = stored;
    // The factory refers to the local `store`, so it must not be called after this function has
    // returned; init() replaces it before the next test.
    PasswordProtection::setCredentialStoreFactory([&store]() {
        auto made = std::make_unique<MemoryCredentialStore>(store);
        // A short limit in place of the default, so that the row with the silent store does not
        // hold up the test.
        made->setTimeout(200);
        return made;
    });
    // No password is given, so prepare() does not call setPassword() and the store keeps what the
    // row put into it.
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"));
    // Has to be announced before the run. QtTest then expects the message and fails the test if it
    // does not come.
    if (!answers)
        QTest::ignoreMessage(QtWarningMsg, "credential store did not answer within 200 ms");

    // In the row without a prompt this answer is left over; the count of prompts below shows that
    // it was not used.
    User user({enterCredentials(QStringLiteral("demo"), QStringLiteral("demo"))});
    QCOMPARE(horolanStartup(*qApp), 0);

    QVERIFY(user.mainWindowShown);
    QCOMPARE(user.seen.size(), prompted ? 1 : 0);
    if (prompted)
        QCOMPARE(user.seen.at(0).kind, QStringLiteral("credentials"));
    const auto logins = m_standin->server().received(standin::Operation::Login);
    QCOMPARE(logins.size(), size_t(1));
    // The "&" that follows makes this the whole password and not the beginning of a longer one.
    QVERIFY(QByteArray::fromStdString(logins.front().body).contains("j_password=demo&"));
    QCOMPARE(store.password, storedAfter);
    // One request that timed out is enough: the typed password is not sent to the same store,
    // which would cost another wait.
    if (!answers)
        QCOMPARE(store.calls, 1);
    QSettings settings;
    // A silent store makes the encrypted form in the settings the fallback; while the store
    // answers, the settings hold no password in either form.
    QCOMPARE(settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)), encryptedAfter);
    // The plain key must be absent in all rows.
    QVERIFY(!settings.contains(QStringLiteral("password")));
}

void TestStartup::unstorablePasswordServesThisRun_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::newRow("demo") << "demo"
                          << "demo";
    // This password occurs nowhere else, so the log and the files can be searched for it. In the
    // other row it equals the username, which may rightly appear there.
    QTest::newRow("distinctive password") << "erika"
                                          << "Quokka-Vellum-5821";
}

// No credential store answers and the key file cannot be created: what the user typed signs in, also
// when the session has to be renewed, and is not kept beyond the run.
void TestStartup::unstorablePasswordServesThisRun()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    standin::Server &server = m_standin->server();
    if (username != QLatin1String("demo"))
        server.addUser(username.toStdString(), password.toStdString(), 4712, "Erika Other", "erika@example.org");
    PasswordProtection::setCredentialStoreFactory([]() { return std::make_unique<BrokenCredentialStore>(); });
    // A key file below a plain file: no folder can be made for it, whoever runs the test.
    const QString blocker = QDir(m_location->path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PasswordProtection::setKeyFile(blocker + QStringLiteral("/password.key"));
    prepare(31, m_standin->baseUrl());

    bool renewed = false;
    int code = 0;
    {
        // A typing error first: two passwords that cannot be stored, one log line.
        User user(
            {enterCredentials(username, QStringLiteral("Wrong-1")), pressOk(), enterCredentials(username, password)});
        user.onMainWindow = [&server, &renewed](QMainWindow *window) {
            // Let the first load finish, then end the session: the next load has to sign in again.
            auto *refresh = window->findChild<QAction *>(QStringLiteral("actionRefresh"));
            auto *report = window->findChild<QAction *>(QStringLiteral("actionAuswertung"));
            // On a timeout the window is closed and `renewed` stays false, so the test fails after
            // the run instead of hanging.
            if (!refresh || !report ||
                !QTest::qWaitFor([=]() { return refresh->isEnabled() && report->isEnabled(); }, testsupport::WaitMs)) {
                window->close();
                return;
            }
            // A failed renewal shows a box from within this wait; this answers it.
            testsupport::MessageBoxes boxes;
            // Emptied before the sessions end, so that a sign-in found below can only be the
            // renewal.
            server.clearReceived();
            server.expireSessions();
            // Called by name through the meta-object, since the callback has a plain QMainWindow.
            QMetaObject::invokeMethod(window, "refresh", Q_ARG(bool, false));
            renewed = QTest::qWaitFor(
                [&server, &boxes]() {
                    const auto bookings = server.received(standin::Operation::GetBookings);
                    // Ends early if a message box came up. Otherwise it needs a new sign-in and a
                    // good answer to the latest request for bookings: an earlier one may have been
                    // turned away because of the ended session, so only the last entry counts.
                    return !boxes.seen.isEmpty() || (!server.received(standin::Operation::Login).empty() &&
                                                     !bookings.empty() && bookings.back().status == 200);
                },
                testsupport::WaitMs);
            // The wait also succeeds when a box appeared, but that means the renewal failed.
            renewed = renewed && boxes.seen.isEmpty();
            window->close();
        };
        capturedLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        code = horolanStartup(*qApp);
        qInstallMessageHandler(previous);
        QCOMPARE(user.seen.size(), 3);
        QCOMPARE(user.seen[1].kind, QStringLiteral("warning"));
        // The retry offers what was typed, although none of it could be stored.
        QCOMPARE(user.seen[2].username, username);
        QCOMPARE(user.seen[2].password, QStringLiteral("Wrong-1"));
        QVERIFY(user.mainWindowShown);
    }
    QCOMPARE(code, 0);
    QVERIFY(renewed);

    // Said once, and never with the password.
    int unstored = 0;
    for (const QString &line : qAsConst(capturedLog)) {
        if (line.contains(QLatin1String("cannot store the password")))
            ++unstored;
        if (password != username)
            QVERIFY2(!line.contains(password), qPrintable(line));
    }
    QCOMPARE(unstored, 1);

    // Nothing in the clear, nothing protected: the next start asks again, with an empty prompt.
    {
        HorolanSettings settings;
        QVERIFY(!settings.contains(QStringLiteral("password")));
        QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
        QCOMPARE(settings.username(), username);
    }
    if (password != username) {
        // Covers the whole folder of the test, with settings and last run, whatever the files are
        // called.
        QDirIterator files(m_location->path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile stored(files.next());
            QVERIFY(stored.open(QIODevice::ReadOnly));
            QVERIFY2(!stored.readAll().contains(password.toUtf8()), qPrintable(stored.fileName()));
        }
    }
    // A second start with the same settings: the username is there but no password, so the
    // credentials prompt must come up, and cancelling it ends the run.
    User again({pressCancel()});
    QCOMPARE(horolanStartup(*qApp), -1);
    QCOMPARE(again.seen.size(), 1);
    QCOMPARE(again.seen[0].kind, QStringLiteral("credentials"));
    QCOMPARE(again.seen[0].password, QString());
}

void TestStartup::runToLoadedWindow()
{
    User user({});
    user.onMainWindow = [](QMainWindow *window) {
        // Queued, so that the wait runs after User::look() has returned and not inside it.
        QTimer::singleShot(0, window, [window]() {
            auto *main = static_cast<MainWindow *>(window);
            // Leaving earlier could end the run before the day and the projects have arrived, and
            // the record of the last run would lack what the offline tests need.
            QTRY_VERIFY_WITH_TIMEOUT(main->engine().isReadyForCommands() &&
                                         main->findChild<QAction *>(QStringLiteral("actionRefresh"))->isEnabled(),
                                     testsupport::WaitMs);
            QCoreApplication::exit(7);
        });
    };
    QCOMPARE(horolanStartup(*qApp), 7);
    // value(0) gives an empty Seen if there was no prompt, where an index into the empty list
    // would be out of range.
    QVERIFY2(user.seen.isEmpty(), qPrintable(user.seen.value(0).text));
}

// "Work offline" only where the server gave no answer and the last run signed in to it.
void TestStartup::workOfflineOffered_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("offered");
    QTest::newRow("first run") << "nothing" << false;
    QTest::newRow("after a run that signed in") << "signed in" << true;
    QTest::newRow("after a refused sign-in") << "refused" << false;
    QTest::newRow("TLS error") << "tls" << false;
    QTest::newRow("after another user's run on the same server") << "another user" << false;
}

void TestStartup::workOfflineOffered()
{
    // `before` names the history to set up. Each case ends with a last start that cannot reach the
    // server properly, and that start's warning is what the test looks at.
    QFETCH(QString, before);
    QFETCH(bool, offered);
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    if (before == QLatin1String("signed in") || before == QLatin1String("refused") ||
        before == QLatin1String("another user")) {
        runToLoadedWindow();
        QVERIFY(LastRun::read());
        // The user's alone, like the pending presses.
        QCOMPARE(QFile::permissions(LastRun::defaultPath()) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }
    // The earlier good run left a record. The server then refuses a sign-in, and from then on that
    // record must no longer open the program offline.
    if (before == QLatin1String("refused")) {
        HorolanSettings().setPassword(QStringLiteral("Wrong-Password-1"));
        User refused({pressOk(), pressCancel()});
        QCOMPARE(horolanStartup(*qApp), -1);
        QCOMPARE(refused.seen.size(), 2);
        QCOMPARE(refused.seen[0].title, QStringLiteral("Could not authenticate with Horolan!"));
    }
    if (before == QLatin1String("another user")) {
        // The settings now name someone else, with a stored password of their own.
        HorolanSettings other;
        other.setUsername(QStringLiteral("someone-else"));
        QVERIFY(other.setPassword(QStringLiteral("Their-Password-1")));
    }
    if (before == QLatin1String("tls")) {
        // A server that answers plain HTTP to a TLS greeting: an answer, only not a secure one.
        const QString url = QString(m_standin->baseUrl()).replace(QStringLiteral("http:"), QStringLiteral("https:"));
        HorolanSettings().setUrl(url);
        // A record for exactly this address and user, written by hand. Everything but the kind of
        // error now speaks for the offer, so its absence can only come from the TLS failure.
        LastRun::signedIn(url, QStringLiteral("demo"),
                          Horolan::UserInfo{4711, QString(), QString(), QString(), QString()});
        QVERIFY(LastRun::read());
    } else {
        // In the other cases nobody answers any more, which is the one kind of failure that
        // permits the offer.
        m_standin->server().stop();
    }

    User user({pressOk(), pressCancel()});
    QCOMPARE(horolanStartup(*qApp), -1);
    QCOMPARE(user.seen.size(), 2);
    QCOMPARE(user.seen[0].title, QStringLiteral("Could not access Horolan!"));
    QCOMPARE(user.seen[0].buttonTexts, offered ? QStringList({QStringLiteral("OK"), QStringLiteral("Work offline")})
                                               : QStringList({QStringLiteral("OK")}));
    // OK still leads to the base URL prompt.
    QCOMPARE(user.seen[1].kind, QStringLiteral("input"));
}

// A sign-in of another user of the same server starts a new record: nothing of the previous user's day,
// projects or identity is left for working offline.
void TestStartup::lastRunOfAnotherUser()
{
    const QString url = QStringLiteral("https://time.example/evoApps/");
    const QDate today = QDate::currentDate();
    LastRun::signedIn(url, QStringLiteral("alice"),
                      Horolan::UserInfo{1001, QString(), QString(), QString(), QString()});
    LastRun::projectsLoaded({Horolan::Project{QStringLiteral("Alice project"), QStringLiteral("ALICE")}});
    // Bookings are recorded for the day given with them, after the sign-in that opened the record.
    Horolan::Booking booking;
    booking.date = today;
    booking.time = QTime(8, 0);
    booking.type = QStringLiteral("K");
    LastRun::bookingsLoaded(today, {booking});
    std::optional<LastRun> alice = LastRun::read();
    QVERIFY(alice);
    // Makes sure that there was something to lose; otherwise the checks on the second user would
    // prove nothing.
    QCOMPARE(alice->bookings.size(), 1);

    // Alice again keeps her record.
    LastRun::signedIn(url, QStringLiteral("alice"), alice->userInfo);
    // The same user at the same address continues the record, so a restart does not throw away the
    // day.
    QCOMPARE(LastRun::read()->bookings.size(), 1);

    LastRun::signedIn(url, QStringLiteral("bob"), Horolan::UserInfo{1002, QString(), QString(), QString(), QString()});
    const std::optional<LastRun> bob = LastRun::read();
    QVERIFY(bob);
    QCOMPARE(bob->username, QStringLiteral("bob"));
    QCOMPARE(bob->userInfo.userId, 1002);
    QVERIFY(bob->bookings.isEmpty());
    QVERIFY(bob->timeAssignments.isEmpty());
    QVERIFY(bob->projects.isEmpty());
    // The day is invalid again, not merely empty: nothing has been loaded for the new user yet.
    QVERIFY(!bob->day.isValid());
}

// Offline from the start: the last run's projects and day, presses kept, and once the server answers the
// sign-in, then the kept press on the server.
void TestStartup::workOffline()
{
    const QDate today = QDate::currentDate();
    // At 17:00 the start booking at 08:00 and the press at 12:00 both lie in the past, whatever
    // the time of the real run.
    Clock::setFixed(QDateTime(today, QTime(17, 0)));
    const int day = today.year() * 10000 + today.month() * 100 + today.day();
    standin::Server &server = m_standin->server();
    server.addProject("OFFL", "Offline project");
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = day;
    // Times are numbers of the form HHMMSS, so this is 08:00:00.
    booking.time = 80000;
    booking.type = "K";
    server.addBooking(booking);
    standin::StoredTimeAssignment running;
    running.persNr = standin::DemoPersNr;
    running.date = day;
    running.time = 0; // from the start booking
    running.project = "OFFL";
    server.addTimeAssignment(running);
    prepare(31, m_standin->baseUrl(), QStringLiteral("demo"), QStringLiteral("demo"));
    // An ordinary run first: it leaves the record of the last run from which the offline start
    // below takes its day and projects.
    runToLoadedWindow();
    server.stop();
    // Clears the sign-in of that run, so the count below starts at zero.
    server.clearReceived();

    User user({pressButton(QStringLiteral("buttonWorkOffline"))});
    bool checked = false;
    user.onMainWindow = [&](QMainWindow *window) {
        QTimer::singleShot(0, window, [&, window]() {
            auto *main = static_cast<MainWindow *>(window);
            // Called at once. A failing check returns from this inner closure only, so the exit
            // below is still reached and the run ends; `checked` then stays false and fails the
            // test.
            [&]() {
                auto *projects = main->findChild<QComboBox *>(QStringLiteral("comboBoxProject"));
                QVERIFY(projects);
                QVERIFY(projects->findData(QStringLiteral("OFFL")) >= 0);
                auto *offline = main->findChild<QLabel *>(QStringLiteral("labelOffline"));
                QVERIFY(offline);
                // Waits come with a retry because the window loads in steps, and the label and
                // buttons change after it has been shown.
                QTRY_VERIFY_WITH_TIMEOUT(offline->isVisible(), testsupport::WaitMs);
                QVERIFY(main->findChild<TrayIndicator *>()->icon()->toolTip().contains(QStringLiteral("Offline")));
                QTRY_VERIFY_WITH_TIMEOUT(main->engine().isReadyForCommands(), testsupport::WaitMs);
                // The last run's day: the start booking and the running time assignment.
                auto *bookings = main->findChild<QAbstractItemView *>(QStringLiteral("treeViewBookings"));
                QVERIFY(bookings && bookings->model());
                QTRY_COMPARE_WITH_TIMEOUT(bookings->model()->rowCount(), 1, testsupport::WaitMs);
                auto *pushButtonStart = main->findChild<QPushButton *>(QStringLiteral("pushButtonStart"));
                QTRY_VERIFY_WITH_TIMEOUT(pushButtonStart->isEnabled(), testsupport::WaitMs);
                // A time assignment is running, so starting another means switching to it.
                QCOMPARE(pushButtonStart->text(), QStringLiteral("Switch"));

                Press press;
                press.kind = Press::Kind::Start;
                press.time = QTime(12, 0);
                press.project = QStringLiteral("OFFL");
                press.text = QStringLiteral("offline");
                press.showWarnings = false;
                // Empty until the callback has delivered the result, which may be after press()
                // has returned.
                std::optional<PressOutcome> outcome;
                main->press(press, [&outcome](const PressOutcome &result) { outcome = result; });
                QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), testsupport::WaitMs);
                // A press made offline counts as a success, but it is marked as kept and waits in
                // the pending store.
                QVERIFY(outcome->success && outcome->kept);
                QCOMPARE(main->engine().pendingStore()->waitingCount(), 1);

                QVERIFY(server.start());
                main->findChild<QAction *>(QStringLiteral("actionRefresh"))->trigger();
                QTRY_COMPARE_WITH_TIMEOUT(main->engine().pendingStore()->waitingCount(), 0, testsupport::WaitMs);
                // No sign-in took place offline; the server's return brings exactly one.
                QCOMPARE(server.received(standin::Operation::Login).size(), size_t(1));
                std::vector<standin::StoredTimeAssignment> stored;
                for (const auto &t : server.timeAssignments(standin::DemoPersNr))
                    if (t.date == day)
                        stored.push_back(t);
                // By id the assignment added first comes to the front and the one from the press
                // to the back.
                std::sort(stored.begin(), stored.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
                QCOMPARE(stored.size(), size_t(2));
                // The running one finished at 12:00, the new one from there.
                QCOMPARE(stored.front().timespan, 40000);
                QCOMPARE(stored.back().time, 40000);
                QCOMPARE(stored.back().text, std::string("offline"));
                QTRY_VERIFY_WITH_TIMEOUT(!offline->isVisible(), testsupport::WaitMs);
                checked = true;
            }();
            QCoreApplication::exit(7);
        });
    };
    QCOMPARE(horolanStartup(*qApp), 7);
    // Exit code 7 is also returned after a failed check inside the window, so this flag says
    // whether the closure ran to its end.
    QVERIFY(checked);
    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].buttonTexts, QStringList({QStringLiteral("OK"), QStringLiteral("Work offline")}));
}

// Provides main() with a QApplication, runs the slots and returns the number of failures. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
