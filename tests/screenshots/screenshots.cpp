// Makes the pictures of the README and the AppStream metainfo through the program's own start-up (locale,
// translations, settings, prompts), against an in-process stand-in with fixed days and a fixed clock:
//   horolan_screenshots --list                       every picture's file name, one a line
//   horolan_screenshots --variants                   the variants to run, one a line
//   horolan_screenshots --variant <variant> <dir>    the pictures of one variant, written to <dir>
// A variant is the language, the theme and the scale factor the whole run uses: "en" (English, light, 1x),
// "de", "dark" (Fusion with a dark palette), "2x" (QT_SCALE_FACTOR=2). Pictures of a variant other than
// "en" carry it in the name: mainwindow-optimized-dark.png. scripts/screenshots runs every variant under
// Xvfb with a notification service; nothing is checked here, the pictures are judged by eye.
//
// A new picture is one entry in Pictures below: its name, its variants and how it is taken.
#include "aboutmedialog.h"
#include "authenticationdialog.h"
#include "awaycontroller.h"
#include "awayprompt.h"
#include "awaywatcher.h"
#include "bookingdialog.h"
#include "languageselectiondialog.h"
#include "mainwindow.h"
#include "settingsdialog.h"
#include "startup.h"
#include "timeassignmentdialog.h"
#include "trayindicator.h"
#include "updatedialog.h"
#include "weekview.h"

#include <clock.h>
#include <horolansettings.h>
#include <standin/server.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Today for every picture: a Friday, late enough in the afternoon for the break reminder.
const QDate Today(2026, 12, 18);
const QTime Now(16, 45);

class Shot;

struct Picture
{
    const char *name;
    QStringList variants;
    // A start-up prompt: the visible top-level widget to take, or null while it is not up. The run answers
    // every prompt itself (language, sign-in, update notice), whether or not it is taken.
    std::function<QWidget *(QWidget *)> prompt;
    // A picture of the running program, taken after start-up in the order of the list: the picture, or a
    // null one when it cannot be made.
    std::function<QPixmap(Shot &)> take;
};

template <typename T> std::function<QWidget *(QWidget *)> promptOf()
{
    return [](QWidget *widget) -> QWidget * { return qobject_cast<T *>(widget); };
}

// What the pictures of the running program are made with.
class Shot
{
public:
    explicit Shot(MainWindow *window) : m_window(window) {}

    MainWindow *window() const { return m_window; }
    template <typename T> T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Waits until the day is loaded and the report read.
    bool idle() const
    {
        QAction *refresh = child<QAction>("actionRefresh");
        QAction *report = child<QAction>("actionAuswertung");
        return QTest::qWaitFor([&]() { return refresh->isEnabled() && report->isEnabled(); }, 20000);
    }

    // Shows the day `daysBack` days before today in the view of the tab `tab` (0 optimized, 1 advanced).
    bool show(int daysBack, int tab)
    {
        child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
        auto *previous = child<QPushButton>("pushButtonPrev");
        auto *next = child<QPushButton>("pushButtonNext");
        while (m_daysBack != daysBack) {
            if (!idle())
                return false;
            QPushButton *button = m_daysBack < daysBack ? previous : next;
            m_daysBack += m_daysBack < daysBack ? 1 : -1;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return idle() && settle();
    }

    // The week around today in the Week tab, once loaded.
    bool showWeek()
    {
        if (!show(0, 0))
            return false;
        child<QTabWidget>("tabWidget")->setCurrentWidget(child<QWidget>("tabWeek"));
        auto *week = child<WeekView>("weekView");
        return QTest::qWaitFor([&]() { return week->isCurrent(); }, 20000) && settle();
    }

    // Lets the window paint what it just laid out.
    static bool settle()
    {
        QTest::qWait(200);
        return true;
    }

    static QPixmap grab(QWidget *widget)
    {
        settle();
        return widget->grab();
    }

    // The screen in the window's rectangle widened to `size` (logical pixels): for what lies outside the
    // window, such as menus and notifications.
    QPixmap screen(const QSize &size) const
    {
        settle();
        const QRect frame = m_window->frameGeometry();
        QScreen *screen = m_window->screen();
        return screen->grabWindow(0, frame.x(), frame.y(), std::max(frame.width(), size.width()),
                                  std::max(frame.height(), size.height()));
    }

    // The modal dialog of type T that `open` leads to, taken and closed.
    template <typename T> static QPixmap dialog(const std::function<void()> &open)
    {
        QPixmap taken;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            (void)QTest::qWaitForWindowExposed(dialog);
            taken = grab(dialog);
            dialog->reject();
        });
        poll.start();
        open();
        (void)QTest::qWaitFor([&]() { return !taken.isNull(); }, 10000);
        return taken;
    }

    // Right-clicks the first row of `list` and runs `act` on the context menu while it is open (the menu
    // runs its own event loop, so `act` runs from a timer inside it).
    static void withContextMenu(QTreeView *list, const std::function<void(QMenu *)> &act)
    {
        bool done = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            (void)QTest::qWaitForWindowExposed(menu);
            act(menu);
            done = true;
        });
        poll.start();
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        (void)QTest::qWaitFor([&]() { return done; }, 5000);
    }

    // The top left of `list` with its context menu open: the columns up to the booking type and the menu,
    // at full size so that its text is read where the README shows it.
    static QPixmap contextMenu(QTreeView *list)
    {
        QPixmap taken;
        withContextMenu(list, [&](QMenu *menu) {
            settle();
            const QPoint corner = list->mapToGlobal(QPoint(0, 0));
            const QHeaderView *header = list->header();
            const int lastColumn = std::min(3, header->count() - 1);
            const int columnsEnd =
                list->viewport()
                    ->mapToGlobal(
                        QPoint(header->sectionViewportPosition(lastColumn) + header->sectionSize(lastColumn), 0))
                    .x();
            const QRect menuFrame = menu->frameGeometry();
            const QRect area(corner, QPoint(std::max(columnsEnd, menuFrame.right() + 24), menuFrame.bottom() + 16));
            taken = list->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            menu->close();
        });
        return taken;
    }

    // Chooses `entry` in the context menu of the first row of `list`.
    static void choose(QTreeView *list, const QString &entry)
    {
        withContextMenu(list, [&](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == entry) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
    }

private:
    MainWindow *m_window;
    int m_daysBack = 0;
};

QPixmap trayIcons()
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap row(QSize(232, 64) * ratio);
    row.setDevicePixelRatio(ratio);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    int x = 0;
    for (TrayIndicator::State state :
         {TrayIndicator::State::Ready, TrayIndicator::State::Running, TrayIndicator::State::Illegal}) {
        painter.drawImage(QRect(x, 0, 64, 64), TrayIndicator::image(state));
        x += 84;
    }
    return row;
}

QPixmap trayMenu(Shot &shot)
{
    auto *tray = shot.window()->findChild<TrayIndicator *>();
    if (!tray || !tray->icon()->contextMenu())
        return {};
    QMenu *menu = tray->icon()->contextMenu();
    const QRect frame = shot.window()->frameGeometry();
    menu->popup(QPoint(frame.right() - menu->sizeHint().width() - 10, frame.top() + 60));
    (void)QTest::qWaitForWindowExposed(menu);
    Shot::settle();
    // The menu and a little of the window behind it: the whole screen would shrink its text to nothing.
    const QRect area = menu->frameGeometry().adjusted(-24, -24, 24, 24);
    const QPixmap taken = menu->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    menu->close();
    return taken;
}

// The reminder of a break arrives as a desktop notification (here from the notification service that
// scripts/screenshots starts); the picture is the screen beside the window, where it shows.
QPixmap notification(Shot &shot)
{
    QTest::qWait(1500);
    const QPixmap taken = shot.screen(QSize(shot.window()->screen()->geometry().width(), 0));
    // Later pictures show the window alone.
    QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("close-all")});
    return taken;
}

// The server the pictures are made against: the picture of presses kept while it is gone stops it.
standin::Server *theServer = nullptr;

// The server goes away: a Switch and an End are kept, hatched as not yet sent. Taken last, since the
// server is back only afterwards.
QPixmap pendingPresses(Shot &shot)
{
    theServer->stop();
    int kept = 0;
    const QDateTime now = Clock::now();
    for (Press::Kind kind : {Press::Kind::Start, Press::Kind::End}) {
        // A press from outside takes a minute after the last entry's: the End comes a minute later.
        if (kind == Press::Kind::End)
            Clock::setFixed(now.addSecs(60));
        Press p;
        p.kind = kind;
        if (kind == Press::Kind::Start)
            p.project = QStringLiteral("P-1000");
        p.showWarnings = false;
        bool done = false;
        shot.window()->press(p, [&](const PressOutcome &outcome) {
            done = true;
            kept += outcome.kept;
        });
        if (!QTest::qWaitFor([&]() { return done; }, 20000))
            break;
    }
    const QPixmap taken = kept == 2 ? Shot::grab(shot.window()) : QPixmap();
    Clock::setFixed(now);
    (void)theServer->start();
    return taken;
}

// The question on coming back: the day runs, the screen was locked from 15:03 to 15:41.
QPixmap awayPrompt(Shot &shot)
{
    auto *away = shot.window()->findChild<AwayController *>();
    if (!away)
        return {};
    emit away->watcher()->returned(QDateTime(Today, QTime(15, 3)), QDateTime(Today, QTime(15, 41)));
    auto *prompt = shot.window()->findChild<AwayPrompt *>();
    if (!prompt || !QTest::qWaitForWindowExposed(prompt))
        return {};
    const QPixmap taken = Shot::grab(prompt);
    prompt->hide();
    return taken;
}

// Every picture: its file name (without the variant), its variants and how it is taken.
const std::vector<Picture> &pictures()
{
    static const std::vector<Picture> list = {
        {"splash", {"en"}, promptOf<QSplashScreen>(), {}},
        {"language", {"en"}, promptOf<LanguageSelectionDialog>(), {}},
        {"authentication", {"en", "2x"}, promptOf<AuthenticationDialog>(), {}},
        {"update-notice", {"en"}, promptOf<UpdateDialog>(), {}},
        {"mainwindow-running", {"en"}, {}, [](Shot &s) { return s.show(0, 0) ? s.grab(s.window()) : QPixmap(); }},
        {"notification", {"en"}, {}, [](Shot &s) { return s.show(0, 0) ? notification(s) : QPixmap(); }},
        {"tray-menu", {"en"}, {}, [](Shot &s) { return s.show(0, 0) ? trayMenu(s) : QPixmap(); }},
        {"tray-icons", {"en"}, {}, [](Shot &) { return trayIcons(); }},
        {"away-prompt", {"en"}, {}, [](Shot &s) { return s.show(0, 0) ? awayPrompt(s) : QPixmap(); }},
        {"week-view", {"en", "dark", "2x"}, {}, [](Shot &s) { return s.showWeek() ? s.grab(s.window()) : QPixmap(); }},
        {"mainwindow-optimized",
         {"en", "de", "dark", "2x"},
         {},
         [](Shot &s) { return s.show(1, 0) ? s.grab(s.window()) : QPixmap(); }},
        {"mainwindow-advanced", {"en"}, {}, [](Shot &s) { return s.show(1, 1) ? s.grab(s.window()) : QPixmap(); }},
        {"context-menu",
         {"en"},
         {},
         [](Shot &s) { return s.show(1, 1) ? Shot::contextMenu(s.child<QTreeView>("treeViewBookings")) : QPixmap(); }},
        {"booking-dialog",
         {"en"},
         {},
         [](Shot &s) {
             auto *list = s.child<QTreeView>("treeViewBookings");
             return s.show(1, 1)
                        ? Shot::dialog<BookingDialog>([list]() { Shot::choose(list, QStringLiteral("Edit booking")); })
                        : QPixmap();
         }},
        {"timeassignment-dialog",
         {"en"},
         {},
         [](Shot &s) {
             auto *list = s.child<QTreeView>("treeViewTimeAssignments");
             return s.show(1, 1) ? Shot::dialog<TimeAssignmentDialog>(
                                       [list]() { Shot::choose(list, QStringLiteral("Edit time assignment")); })
                                 : QPixmap();
         }},
        {"illegal-day", {"en", "dark"}, {}, [](Shot &s) { return s.show(2, 0) ? s.grab(s.window()) : QPixmap(); }},
        {"empty-day", {"en"}, {}, [](Shot &s) { return s.show(3, 0) ? s.grab(s.window()) : QPixmap(); }},
        {"settings-dialog",
         {"en", "dark"},
         {},
         [](Shot &s) {
             QAction *settings = s.child<QAction>("actionSettings");
             return Shot::dialog<SettingsDialog>([settings]() { settings->trigger(); });
         }},
        {"aboutme-dialog",
         {"en"},
         {},
         [](Shot &s) {
             QAction *aboutMe = s.child<QAction>("actionAboutMe");
             return Shot::dialog<AboutMeDialog>([aboutMe]() { aboutMe->trigger(); });
         }},
        {"pending-presses", {"en"}, {}, [](Shot &s) { return s.show(0, 0) ? pendingPresses(s) : QPixmap(); }},
    };
    return list;
}

const QStringList Variants = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("dark"), QStringLiteral("2x")};

QString fileName(const Picture &picture, const QString &variant)
{
    const QString name = QString::fromLatin1(picture.name);
    return (variant == QLatin1String("en") ? name : name + QLatin1Char('-') + variant) + QStringLiteral(".png");
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ToolTipBase, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

int addBooking(standin::Server &server, const QDate &date, int time, const char *type)
{
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = date.toString(QStringLiteral("yyyyMMdd")).toInt();
    booking.time = time;
    booking.type = type;
    return server.addBooking(booking);
}

void addTimeAssignment(standin::Server &server, const QDate &date, int time, int timespan, const char *project,
                       const char *subproject, const char *workpackage, const char *text)
{
    standin::StoredTimeAssignment assignment;
    assignment.persNr = standin::DemoPersNr;
    assignment.date = date.toString(QStringLiteral("yyyyMMdd")).toInt();
    assignment.time = time;
    assignment.timespan = timespan;
    assignment.project = project;
    assignment.subproject = subproject;
    assignment.workpackage = workpackage;
    assignment.text = text;
    server.addTimeAssignment(assignment);
}

// The days the pictures show: today running in its second period, yesterday with two periods, the day before
// with two clock-ins in a row, and an empty day before that.
void seedDays(standin::Server &server)
{
    server.clearEntries();
    addBooking(server, Today, 74500, "K");
    addTimeAssignment(server, Today, 0, 21500, "P-1000", "Backend", "Schnittstellen", "REST-Anbindung Lager");
    addBooking(server, Today, 100000, "G");
    addBooking(server, Today, 103000, "K");
    addTimeAssignment(server, Today, 21500, 0, "P-3100", "Fehler", "Analyse", "Ticket 4711 nachgestellt");

    const QDate yesterday = Today.addDays(-1);
    addBooking(server, yesterday, 80000, "K");
    addTimeAssignment(server, yesterday, 0, 40000, "P-1000", "Frontend", "Formulare", "Bestellmaske überarbeitet");
    addBooking(server, yesterday, 120000, "G");
    addBooking(server, yesterday, 123000, "K");
    addTimeAssignment(server, yesterday, 40000, 10000, "P-2000", "Team", "Besprechung", "Wochenrunde");
    addTimeAssignment(server, yesterday, 50000, 30000, "P-1000", "Backend", "Schnittstellen", "REST-Anbindung Lager");
    addBooking(server, yesterday, 163000, "G");

    const QDate illegal = Today.addDays(-2);
    addBooking(server, illegal, 80000, "K");
    addTimeAssignment(server, illegal, 0, 30000, "P-4200", "Intern", "Vorbereitung", "Schulungsunterlagen");
    addBooking(server, illegal, 110000, "K");
}

// Answers the start-up prompts and takes those the variant shows; once the main window shows the loaded
// day, takes the pictures of the running program and quits.
class Run : public QObject
{
public:
    Run(const QString &variant, const QDir &out) : m_variant(variant), m_out(out)
    {
        connect(&m_poll, &QTimer::timeout, this, &Run::poll);
        m_poll.start(20);
    }

    bool ok() const { return m_ok; }

private:
    bool wanted(const Picture &picture) const { return picture.variants.contains(m_variant); }

    void save(const Picture &picture, const QPixmap &taken)
    {
        const QString path = m_out.filePath(fileName(picture, m_variant));
        const bool saved = !taken.isNull() && taken.save(path);
        std::printf("%s %s\n", saved ? "wrote" : "COULD NOT MAKE", qPrintable(path));
        std::fflush(stdout);
        m_ok &= saved;
    }

    void poll()
    {
        if (m_busy)
            return;
        const QList<QWidget *> widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            if (!widget->isVisible())
                continue;
            for (const Picture &picture : pictures()) {
                if (!picture.prompt || !wanted(picture) || m_taken.contains(QLatin1String(picture.name)))
                    continue;
                if (QWidget *prompt = picture.prompt(widget)) {
                    m_taken << QLatin1String(picture.name);
                    (void)QTest::qWaitForWindowExposed(prompt);
                    save(picture, Shot::grab(prompt));
                }
            }
        }
        if (auto *dialog = qobject_cast<LanguageSelectionDialog *>(QApplication::activeModalWidget())) {
            dialog->setLanguage(m_variant == QLatin1String("de") ? QLocale::German : QLocale::English);
            dialog->accept();
        } else if (auto *dialog = qobject_cast<AuthenticationDialog *>(QApplication::activeModalWidget())) {
            dialog->setUsername(QString::fromLatin1(standin::DemoUsername));
            dialog->setPassword(QString::fromLatin1(standin::DemoPassword));
            dialog->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // The warning of the illegal day.
            box->accept();
        }
        for (QWidget *widget : widgets) {
            auto *notice = qobject_cast<UpdateDialog *>(widget);
            if (notice && notice->isVisible()) {
                m_updateAnswered = true;
                notice->reject();
            }
        }
        for (QWidget *widget : widgets) {
            auto *window = qobject_cast<MainWindow *>(widget);
            if (window && window->isVisible() && QApplication::activeModalWidget() == nullptr) {
                if (!m_windowSince.isValid())
                    m_windowSince.start();
                // The update notice comes once the release list is read; the pictures wait for it.
                if (m_updateAnswered || m_windowSince.elapsed() > 5000) {
                    m_busy = true;
                    QTimer::singleShot(0, this, [this, window]() { takeWindowPictures(window); });
                }
                return;
            }
        }
    }

    void takeWindowPictures(MainWindow *window)
    {
        // Tall enough for a day of two periods without a scroll bar.
        window->setGeometry(0, 0, 1242, 690);
        (void)QTest::qWaitForWindowExposed(window);
        Shot shot(window);
        m_busy = false; // prompts during the pictures (message boxes) are answered by poll
        m_poll.stop();
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, []() {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        answer.start(20);
        for (const Picture &picture : pictures()) {
            if (picture.take && wanted(picture))
                save(picture, picture.take(shot));
        }
        for (const Picture &picture : pictures()) {
            if (picture.prompt && wanted(picture) && !m_taken.contains(QLatin1String(picture.name))) {
                std::printf("COULD NOT MAKE %s: the prompt never showed\n", qPrintable(fileName(picture, m_variant)));
                m_ok = false;
            }
        }
        QCoreApplication::exit(m_ok ? 0 : 1);
    }

    QString m_variant;
    QDir m_out;
    QTimer m_poll;
    QStringList m_taken;
    QElapsedTimer m_windowSince;
    bool m_updateAnswered = false;
    bool m_busy = false;
    bool m_ok = true;
};

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args == QStringList{QStringLiteral("--list")}) {
        for (const Picture &picture : pictures()) {
            for (const QString &variant : picture.variants)
                std::printf("%s\n", qPrintable(fileName(picture, variant)));
        }
        return 0;
    }
    if (args == QStringList{QStringLiteral("--variants")}) {
        for (const QString &variant : Variants)
            std::printf("%s\n", qPrintable(variant));
        return 0;
    }
    if (args.size() != 3 || args.at(0) != QLatin1String("--variant") || !Variants.contains(args.at(1))) {
        std::fprintf(stderr, "usage: horolan_screenshots --list | --variants | --variant <%s> <dir>\n",
                     qPrintable(Variants.join(QLatin1Char('|'))));
        return 2;
    }
    const QString variant = args.at(1);
    const QDir out(args.at(2));

    // A private settings location, empty but for the server: the run meets the prompts of a first start.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    if (variant == QLatin1String("2x"))
        qputenv("QT_SCALE_FACTOR", "2");
    // The machine's date, which no picture may follow; scripts/screenshots --any-date checks it is the faked one.
    std::printf("machine date %s\n", qPrintable(QDate::currentDate().toString(Qt::ISODate)));
    Clock::setFixed(QDateTime(Today, Now));

    horolanBeforeApplication();
    QApplication app(argc, argv);
    if (variant == QLatin1String("dark")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

    standin::Options options;
    options.quiet = true;
    // The stand-in's today is the pictures' too: the demo month and the report's balance never age.
    options.today = Today.year() * 10000 + Today.month() * 100 + Today.day();
    standin::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    seedDays(server);
    theServer = &server;
    // The update notice offers the next minor release.
    const QStringList version = QStringLiteral(HOROLAN_VERSION).split(QLatin1Char('.'));
    const std::string newer =
        QStringLiteral("%1.%2").arg(version.value(0)).arg(version.value(1).toInt() + 1).toStdString();
    server.setReleases({{newer, "https://ostrel-software.example/horolan/releases/" + newer,
                         "Horolan " + newer + ": a week view and reminders when you are away from the desk."}});
    const QString baseUrl = QString::fromStdString(server.baseUrl());
    {
        QDir().mkpath(home.filePath(QStringLiteral("config/ostrel-software")));
        HorolanSettings settings(home.filePath(QStringLiteral("config/ostrel-software/horolan.conf")),
                                 QSettings::IniFormat);
        settings.setUrl(baseUrl);
        // Recently used values, as after a few days of use: the project box and the tray menu offer them.
        settings.setProjects({QStringLiteral("P-3100"), QStringLiteral("P-1000")});
        settings.setSubprojects({QStringLiteral("Fehler"), QStringLiteral("Backend")});
        settings.setValue(QStringLiteral("releasesUrl"),
                          QString(baseUrl).replace(QStringLiteral("/evoApps/"), QStringLiteral("/releases")));
    }

    Run run(variant, out);
    horolanStartup(app);
    server.stop();
    return run.ok() ? 0 : 1;
}
