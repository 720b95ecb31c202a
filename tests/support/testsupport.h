#pragma once

#include <standin/server.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

// A stand-in server on a free loopback port with an in-memory database and the demo data.
class Standin
{
public:
    explicit Standin(standin::Options options = {});
    ~Standin();
    standin::Server &server() { return *m_server; }
    standin::Server *operator->() { return m_server.get(); }
    QString baseUrl() const;

private:
    std::unique_ptr<standin::Server> m_server;
};

// Points QSettings' user scope (native and INI) and QStandardPaths at a temporary folder for the
// lifetime of the object, so tests never touch the real settings.
class TempSettingsLocation
{
public:
    TempSettingsLocation();
    ~TempSettingsLocation();
    QString path() const { return m_dir.path(); }
    // The file QSettings writes for the application identity set on the application object.
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
};

// Waits (processing events) until a modal widget is active, then hands it to `answer`. Schedule it
// before the call that opens the dialog; it runs from the dialog's own event loop.
void whenModal(std::function<void(QWidget *)> answer, int timeoutMs = 10000);

// Records and answers with OK every message box that opens while it lives.
class MessageBoxes
{
public:
    MessageBoxes();
    QList<QPair<QString, QString>> seen; // title and text, in order

private:
    QTimer m_timer;
};

// Closes a shown top-level widget as the window manager's close button does: a close event for its native
// window, which the widget receives as a spontaneous one (QWindow::close() sends it as spontaneous on Qt 5
// only). True when the widget accepted it.
bool closeAsWindowManager(QWidget *window);

// Finds a child of the active modal widget by object name and type.
template <typename T> T *modalChild(QWidget *modal, const QString &name)
{
    return modal->findChild<T *>(name);
}

} // namespace testsupport
