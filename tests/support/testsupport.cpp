#include "testsupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

namespace testsupport {

Standin::Standin(standin::Options options)
{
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

TempSettingsLocation::TempSettingsLocation()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath("data").toUtf8());
}

TempSettingsLocation::~TempSettingsLocation() = default;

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
            seen.append({box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    m_timer.start();
}

bool closeAsWindowManager(QWidget *window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    return close.isAccepted();
}

void whenModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, timeoutMs]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            answer(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            qWarning("whenModal: no modal widget appeared");
        }
    });
    timer->start();
}

} // namespace testsupport
