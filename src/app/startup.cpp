#include "startup.h"

#include "authenticationdialog.h"
#include "eventloopwithstatus.h"
#include "highdpi.h"
#include "horolan.h"
#include "horolansettings.h"
#include "instancecommands.h"
#include "languageselectiondialog.h"
#include "lastrun.h"
#include "mainwindow.h"
#include "mainwindow_warnings.h"
#include "windowactivation.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSplashScreen>
#include <QTimer>

#include <QTranslator>
#include <memory>
#include <optional>

#include <cstdio>

static void initResources()
{
    Q_INIT_RESOURCE(horolan);
    Q_INIT_RESOURCE(horolan_translations);
}

void horolanInitResources()
{
    // Needed before the splash picture and the translations are loaded from their ":/" paths. Both
    // horolanMain() and horolanStartup() call it; registering the same resources again does no
    // harm.
    initResources();
}

void horolanBeforeApplication()
{
    captureLauncherToken();
    enableHighDpi();
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

namespace {

QString trMain(const char *text)
{
    return QCoreApplication::translate("main", text);
}

// The texts are written in English: an English interface needs no catalogue, and one that holds no
// messages (the English one has plural forms only) is nothing to install.
void installTranslation(QApplication &app, QTranslator &translator, const QString &baseName, const QString &directory)
{
    const bool needed = QLocale().language() != QLocale::English;
    if (!translator.load(QLocale(), baseName, QStringLiteral("_"), directory)) {
        if (needed)
            qDebug() << "could not load translation" << baseName;
        return;
    }
    if (translator.isEmpty())
        return;
    if (!app.installTranslator(&translator))
        qDebug() << "could not install translation" << baseName;
}

void printLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The start-up warning when the server gives no answer: with "Work offline" beside OK where the last run
// signed in with the stored username and password. True when the user chose to work offline.
bool offerOffline(QWidget *parent, const QString &title, const QString &message, bool offer)
{
    QMessageBox box(QMessageBox::Warning, title, title + QStringLiteral("\n\n") + message, QMessageBox::Ok, parent);
    // Without this the box would guess the format, and a message with angle brackets could be
    // shown as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *offline = nullptr;
    if (offer) {
        offline = box.addButton(trMain(QT_TRANSLATE_NOOP("main", "Work offline")), QMessageBox::ActionRole);
        offline->setObjectName(QStringLiteral("buttonWorkOffline"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // Closing the box counts as OK, and without an offer the pointer is null, so the result is
    // false.
    return offline && box.clickedButton() == offline;
}

void setIdentity()
{
    qSetMessagePattern(QStringLiteral("%{time dd.MM.yyyy HH:mm:ss.zzz} "
                                      "[%{if-debug}D%{endif}%{if-info}I%{endif}%{if-warning}W%{endif}"
                                      "%{if-critical}C%{endif}%{if-fatal}F%{endif}] %{function}(): %{message}"));

    QCoreApplication::setOrganizationDomain(QStringLiteral("ostrel-software.example"));
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HOROLAN_VERSION));
    // The window's app id on Wayland: the menu entry's name, which is the bus name as well.
    QGuiApplication::setDesktopFileName(QLatin1String(InstanceServer::ServiceName));
}

} // namespace

int horolanMain(QCoreApplication &app)
{
    horolanInitResources();
    setIdentity();

    CommandLine commandLine;
    // The help and a command's answers speak the interface's language once one has been chosen; the window's
    // start installs its own.
    QTranslator qtTranslator;
    QTranslator horolanTranslator;
    {
        HorolanSettings settings;
        // Quietly: a command's standard error carries its answer only.
        if (settings.language() != QLocale::AnyLanguage) {
            QLocale::setDefault(QLocale(settings.language(), QLocale::Austria));
            if (qtTranslator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
                app.installTranslator(&qtTranslator);
            if (horolanTranslator.load(QLocale(), QStringLiteral("horolan"), QStringLiteral("_"),
                                       QStringLiteral(":/horolan/translations")))
                app.installTranslator(&horolanTranslator);
        }
        commandLine = parseCommandLine(QCoreApplication::arguments());
        if (commandLine.outcome == CommandLine::Outcome::Error)
            commandLine.text += QLatin1Char('\n') + trMain(QT_TRANSLATE_NOOP("main", "Try \"horolan --help\"."));
    }
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Help:
    case CommandLine::Outcome::Version:
        printLine(stdout, commandLine.text.trimmed());
        return ExitSuccess;
    case CommandLine::Outcome::Error:
        printLine(stderr, QStringLiteral("horolan: ") + commandLine.text);
        return ExitUsage;
    case CommandLine::Outcome::Run:
        break;
    }

    InstanceServer instance;
    InstanceCommands commands;
    instance.setHandler([&commands](const QByteArray &request, const InstanceServer::Reply &reply) {
        commands.handle(request, reply);
    });
    if (const std::optional<int> exitCode = forwardCommand(commandLine.command, instance))
        return *exitCode;
    app.removeTranslator(&horolanTranslator);
    app.removeTranslator(&qtTranslator);
    auto *gui = qobject_cast<QApplication *>(&app);
    if (!gui) {
        printLine(stderr, QStringLiteral("horolan: no window system for this start"));
        return ExitFailure;
    }
    return horolanStartup(*gui, &commands, commandLine.command.minimized);
}

int horolanStartup(QApplication &app, InstanceCommands *commands, bool minimized)
{
    horolanInitResources();
    setIdentity();

    auto splashOwner = std::make_unique<QSplashScreen>(horolanPicture(QStringLiteral(":/horolan/images/splash.png")));
    QSplashScreen &splash = *splashOwner;
    splash.showMessage(trMain(QT_TRANSLATE_NOOP("main", "Loading settings...")));
    // A start for the tray (autostart, a command) stays out of sight unless it has to ask.
    if (!minimized)
        splash.show();

    HorolanSettings settings(&app);

    if (settings.language() == QLocale::AnyLanguage) {
        LanguageSelectionDialog dialog(&splash);
        while (true) {
            if (dialog.exec() != QDialog::Accepted)
                return -1;
            if (dialog.language() != QLocale::AnyLanguage)
                break;
            const QString title = trMain(QT_TRANSLATE_NOOP("main", "Invalid language selection!"));
            showFailure(&splash, title, trMain(QT_TRANSLATE_NOOP("main", "You did not select a valid language!")));
        }
        settings.setLanguage(dialog.language());
    }

    QLocale::setDefault(QLocale(settings.language(), QLocale::Austria));

    QTranslator qtTranslator(&app);
    installTranslation(app, qtTranslator, QStringLiteral("qt"),
                       QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    QTranslator horolanTranslator(&app);
    installTranslation(app, horolanTranslator, QStringLiteral("horolan"), QStringLiteral(":/horolan/translations"));

    splash.showMessage(trMain(QT_TRANSLATE_NOOP("main", "Loading login page...")));
    Horolan horolan(settings.url(), &app);
    // Set when the user works offline: the window opens on what the last run knew.
    std::optional<LastRun> offlineFrom;

    {
        EventLoopWithStatus loop;
        bool unanswered = false;
        QObject::connect(&horolan, &Horolan::loginPageFinished, &loop,
                         [&]() { unanswered = horolan.lastRequestUnanswered(); });
        QObject::connect(&horolan, &Horolan::loginPageFinished, &loop, &EventLoopWithStatus::quitWithStatus);
        while (true) {
            horolan.doLoginPage();
            loop.exec();
            if (loop.success())
                break;
            const QString title = trMain(QT_TRANSLATE_NOOP("main", "Could not access Horolan!"));
            // Only a server that gives no answer at all; without a stored password no sign-in could follow.
            std::optional<LastRun> lastRun = unanswered ? LastRun::read() : std::nullopt;
            const bool offer = lastRun && lastRun->url == settings.url() && lastRun->username == settings.username() &&
                               !settings.username().isNull() && !settings.password().isNull();
            if (offerOffline(&splash, title, loop.message(), offer)) {
                offlineFrom = std::move(lastRun);
                break;
            }

            bool ok = false;
            const QString url =
                QInputDialog::getText(&splash, trMain(QT_TRANSLATE_NOOP("main", "Base url")),
                                      trMain(QT_TRANSLATE_NOOP("main", "Please enter the base url to the Horolan:")),
                                      QLineEdit::Normal, settings.url(), &ok);
            if (!ok)
                return -1;
            settings.setUrl(url);
            horolan.setUrl(url);
        }
    }

    if (offlineFrom) {
        MainWindow window(settings, horolan, offlineFrom->userInfo, nullptr, &*offlineFrom);
        if (commands)
            commands->setEngine(&window.engine(), [&window](const QString &token) {
                bringForward(&window, token, [&window]() { window.showFromOutside(); });
            });
        splashOwner.reset();
        if (minimized)
            window.showInTray();
        else
            window.show();
        return app.exec();
    }

    splash.showMessage(trMain(QT_TRANSLATE_NOOP("main", "Authenticating...")));
    // The credentials of this run. Normally they equal the stored ones; a password that could not be
    // stored lives here only, for this run's sign-in and the client's session renewals.
    QString username = settings.username();
    QString password = settings.password();
    bool unstoredReported = false;
    const auto remember = [&](const AuthenticationDialog &dialog) {
        username = dialog.username();
        password = dialog.password();
        settings.setUsername(username);
        if (!settings.setPassword(password) && !unstoredReported) {
            unstoredReported = true;
            qWarning("cannot store the password in protected form; it is used for this run only");
        }
    };
    if (username.isNull() || password.isNull()) {
        AuthenticationDialog dialog(&splash);
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        remember(dialog);
    }

    {
        EventLoopWithStatus loop;
        bool unanswered = false;
        QObject::connect(&horolan, &Horolan::loginFinished, &loop,
                         [&]() { unanswered = horolan.lastRequestUnanswered(); });
        QObject::connect(&horolan, &Horolan::loginFinished, &loop, &EventLoopWithStatus::quitWithStatus);
        while (true) {
            horolan.doLogin(username, password);
            loop.exec();
            if (loop.success())
                break;
            // A refused sign-in: the next start offers no offline work until one succeeds again.
            if (!unanswered)
                LastRun::forget();
            const QString title = trMain(QT_TRANSLATE_NOOP("main", "Could not authenticate with Horolan!"));
            showFailure(&splash, title, loop.message());

            AuthenticationDialog dialog(&splash);
            dialog.setUsername(username);
            dialog.setPassword(password);
            if (dialog.exec() != QDialog::Accepted)
                return -1;
            remember(dialog);
        }
    }

    splash.showMessage(trMain(QT_TRANSLATE_NOOP("main", "Getting user information...")));
    Horolan::UserInfo userInfo;
    {
        EventLoopWithStatus loop;
        // Both connections end with the loop, so a later user information request cannot touch the record.
        QObject::connect(&horolan, &Horolan::userInfoFinished, &loop,
                         [&userInfo](bool success, const QString &, const Horolan::UserInfo &received) {
                             if (success)
                                 userInfo = received;
                         });
        QObject::connect(&horolan, &Horolan::userInfoFinished, &loop, &EventLoopWithStatus::quitWithStatus);
        horolan.doUserInfo();
        loop.exec();
        if (!loop.success()) {
            const QString title = trMain(QT_TRANSLATE_NOOP("main", "Could not get user information!"));
            showFailure(&splash, title, loop.message());
            return -1;
        }
    }
    LastRun::signedIn(settings.url(), username, userInfo);

    MainWindow window(settings, horolan, userInfo);
    if (commands)
        commands->setEngine(&window.engine(), [&window](const QString &token) {
            bringForward(&window, token, [&window]() { window.showFromOutside(); });
        });
    // The splash goes before the window shows: its picture and the window's backing store at once would
    // be the program's peak memory.
    splashOwner.reset();
    if (minimized) {
        window.showInTray();
        return app.exec();
    }
    window.show();
    return app.exec();
}
