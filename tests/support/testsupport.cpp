#include "testsupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

namespace testsupport {

Standin::Standin(standin::Options options)
{
    // Overrides whatever the caller chose.
    options.quiet = true;
    m_server = std::make_unique<standin::Server>(options);
    if (!m_server->start())
        qFatal("stand-in server could not start");
}

Standin::~Standin()
{
    m_server->stop();
}

QString Standin::baseUrl() const
{
    return QString::fromStdString(m_server->baseUrl());
}

// The old value is saved before the body replaces it; the flag tells an unset variable from an
// empty one, so the destructor can restore either.
TempSettingsLocation::TempSettingsLocation()
    : m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_dataHome(qgetenv("XDG_DATA_HOME"))
{
    QStandardPaths::setTestModeEnabled(true);
#ifdef Q_OS_WIN
    // The registry is one branch for every test of the machine: the tests keep their settings in files
    // instead, which are theirs alone. The registry itself is tested in tests/windows.
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
    // Must come before a QSettings object is created, since setPath does not affect existing ones.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath("data").toUtf8());
}

TempSettingsLocation::~TempSettingsLocation()
{
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempSettingsLocation::settingsFile() const
{
    QSettings settings;
    return settings.fileName();
}

MessageBoxes::MessageBoxes()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            // Recorded before the click, which closes the box.
            seen.append({box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    m_timer.start();
}

bool closeAsWindowManager(QWidget *window)
{
    // The event goes to the native window, not through QWidget::close(), so the widget needs a
    // window handle, which it has once shown.
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    return close.isAccepted();
}

void whenShown(QObject *context, std::function<QWidget *()> find, std::function<void(QWidget *)> answer,
               const char *what)
{
    // No time limit: a modal widget that appears late on a busy machine is still answered, and the poll
    // ends with its context at the end of the test at the latest.
    auto *timer = new QTimer(context);
    // Shared, because both lambdas outlive this function.
    auto answered = std::make_shared<bool>(false);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answered, find, answer]() {
        QWidget *widget = find();
        if (!widget || !widget->isVisible())
            return;
        *answered = true;
        // Stopped before the answer runs: an answer that opens another dialog would otherwise let
        // the timer fire again.
        timer->stop();
        timer->deleteLater();
        answer(widget);
    });
    // Copied, as the caller's pointer may be gone when the timer dies.
    const std::string warning = what;
    QObject::connect(timer, &QObject::destroyed, [answered, warning]() {
        if (!*answered)
            qWarning("%s", warning.c_str());
    });
    timer->start();
}

QPalette darkPalette()
{
    // Roles not set below keep their default colours.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x19, 0x19, 0x19));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

} // namespace testsupport
