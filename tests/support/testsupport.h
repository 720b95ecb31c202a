#pragma once

#include <standin/server.h>

#include <QList>
#include <QPair>
#include <QPalette>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

// How long any wait of the suite may take. The suite also runs under sanitizers on two busy cores, where
// a few seconds are not enough for a sign-in; a wait that holds returns as soon as its condition does.
constexpr int WaitMs = 30000;

} // namespace testsupport

// QtTest's own default of five seconds is one of those too-short limits.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), testsupport::WaitMs)
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), testsupport::WaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), (expected), testsupport::WaitMs)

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
// lifetime of the object, so tests never touch the real settings (on Windows it makes INI the default
// format, since the registry cannot be moved). The data folder is given back on
// destruction; the settings paths stay on the removed folder, so a later test finds no settings.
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
    bool m_hadDataHome;
    QByteArray m_dataHome;
};

// Polls until `find` returns a visible widget, then hands it to `answer` (once). Schedule it before the
// call that opens the widget: it runs from the widget's own event loop. It never gives up by itself, so a
// modal widget that appears late is still answered; the poll belongs to `context` and ends with it (with
// the warning `what` when nothing was answered), so it never reaches into a later test.
void whenShown(QObject *context, std::function<QWidget *()> find, std::function<void(QWidget *)> answer,
               const char *what);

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

// A dark palette for Fusion, as a dark desktop theme gives.
QPalette darkPalette();

} // namespace testsupport
