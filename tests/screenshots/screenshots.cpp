// Takes the README's screenshots of the day view and the settings dialog against an in-process stand-in:
//   horolan_screenshots <output dir> [--dark] [--illegal] [--pending] [--prefix name]
// --dark draws them in Fusion with a dark palette, as on a dark desktop theme; run with QT_SCALE_FACTOR=2
// for the high-DPI ones. --pending adds a day whose Switch and End wait for a server that is gone. Not a test: nothing
// is checked, the pictures are judged by eye.
#include "authenticationdialog.h"
#include "highdpi.h"
#include "mainwindowfixture.h"
#include "settingsdialog.h"
#include "startup.h"

#include <QDir>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

namespace {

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

bool save(QWidget *widget, const QString &path)
{
    QApplication::processEvents();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    enableHighDpi();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool dark = args.removeAll(QStringLiteral("--dark")) > 0;
    const bool illegal = args.removeAll(QStringLiteral("--illegal")) > 0;
    const bool pending = args.removeAll(QStringLiteral("--pending")) > 0;
    QString prefix = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const int prefixAt = args.indexOf(QStringLiteral("--prefix"));
    if (prefixAt >= 0 && prefixAt + 1 < args.size()) {
        prefix = args.at(prefixAt + 1);
        args.erase(args.begin() + prefixAt, args.begin() + prefixAt + 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr,
                     "usage: horolan_screenshots <output dir> [--dark] [--illegal] [--pending] [--prefix name]\n");
        return 2;
    }
    const QDir out(args.first());
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    horolanInitResources();
    testsupport::TempSettingsLocation location;

    bool ok = true;
    {
        QSplashScreen splash(horolanPicture(QStringLiteral(":/horolan/images/splash.png")));
        splash.showMessage(QStringLiteral("Loading settings..."));
        splash.show();
        ok &= QTest::qWaitForWindowExposed(&splash) && save(&splash, out.filePath(prefix + "-splash.png"));
    }

    {
        AuthenticationDialog prompt;
        prompt.show();
        ok &= QTest::qWaitForWindowExposed(&prompt) && save(&prompt, out.filePath(prefix + "-authentication.png"));
    }

    mwtest::Fixture f;
    f.settings->setLanguage(QLocale::English);
    if (pending)
        mwtest::seed(f.standin->server(), {"B K 080000", "T 000000 000000 P1"});
    else if (illegal)
        mwtest::seed(f.standin->server(), {"B K 080000", "T 000000 030000 P1", "B G 120000"});
    else
        mwtest::seed(f.standin->server(), {"B K 080000", "T 000000 040000 P1", "B G 120000", "B K 123000",
                                           "T 040000 020000 P2", "T 060000 000000 P1"});
    if (!f.signIn()) {
        std::fprintf(stderr, "cannot sign in to the stand-in\n");
        return 1;
    }
    f.createWindow();
    f.window->resize(760, 620);
    ok &= QTest::qWaitForWindowExposed(f.window.get()) && f.waitIdle();
    ok &= save(f.window.get(), out.filePath(prefix + "-mainwindow.png"));

    if (pending) {
        // The server goes away: a Switch at 12:30 and End at 16:00 are kept, hatched as not yet sent.
        f.standin->server().stop();
        int kept = 0;
        for (const auto &entry :
             {qMakePair(Press::Kind::Start, QTime(12, 30)), qMakePair(Press::Kind::End, QTime(16, 0))}) {
            Press p;
            p.kind = entry.first;
            p.time = entry.second;
            if (p.kind == Press::Kind::Start)
                p.project = QStringLiteral("P2");
            bool done = false;
            f.window->press(p, [&](const PressOutcome &outcome) {
                done = true;
                kept += outcome.kept;
            });
            ok &= QTest::qWaitFor([&]() { return done; }, testsupport::WaitMs);
        }
        ok &= kept == 2 && save(f.window.get(), out.filePath(prefix + "-pending.png"));
        ok &= f.standin->server().start();
        return ok ? 0 : 1;
    }

    mwtest::whenDialog<SettingsDialog>([&](SettingsDialog *dialog) {
        ok &= QTest::qWaitForWindowExposed(dialog) && save(dialog, out.filePath(prefix + "-settings.png"));
        dialog->reject();
    });
    f.child<QAction>("actionSettings")->trigger();
    return ok ? 0 : 1;
}
