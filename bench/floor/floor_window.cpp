// The least a Qt Widgets program costs in memory: an empty main window, shown and painted once, and
// nothing else; it links Qt Widgets alone. Its peak resident set is the floor against which the program's
// own figure is judged (bench_floor runs both, on the platform plugin it was started with).

#include "../peakrss.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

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
                bench::reportMemory("empty Qt Widgets main window (floor)");
                QCoreApplication::exit(0);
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
    QTimer::singleShot(30000, &window, []() {
        std::fprintf(stderr, "the window was never painted\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}
