// The least a Qt Widgets program costs in memory: an empty main window, shown and painted once, and
// nothing else. Its peak resident set is the floor against which the program's own figure is judged.
// Run with QT_QPA_PLATFORM=offscreen, like the program's start-up benchmark.

#include "../benchresult.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace {

// Peak resident set size in KiB: VmHWM on Linux, getrusage elsewhere on Unix, 0 where unknown.
long peakRssKiB()
{
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
#endif
#if defined(Q_OS_UNIX)
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
#if defined(Q_OS_MACOS)
        return usage.ru_maxrss / 1024;
#else
        return usage.ru_maxrss;
#endif
    }
#endif
    return 0;
}

// Reports once the window has been painted: exposure alone comes before the backing store is filled.
class FloorWindow : public QMainWindow
{
protected:
    bool event(QEvent *event) override
    {
        const bool handled = QMainWindow::event(event);
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            QTimer::singleShot(0, this, []() {
                const long rss = peakRssKiB();
                std::printf("peak RSS, empty main window shown: %ld KiB\n", rss);
                bench::result("peak RSS, empty Qt Widgets main window (floor)", rss, 0, "KiB");
                std::fflush(stdout);
                QCoreApplication::exit(rss > 0 ? 0 : 1);
            });
        }
        return handled;
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.resize(1242, 581); // the size the program's main window opens with, so both backing stores match
    window.show();
    QTimer::singleShot(30000, []() {
        std::fprintf(stderr, "the window was never painted\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}
