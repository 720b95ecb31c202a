/*
 * Hears of lock and sleep through a hidden window and works out the idle time from the system's
 * tick counts. start() creates the window, stores the watcher in it and registers it for session
 * messages; from then on watcherProcedure() turns messages into calls of the watcher's slots. The
 * idle time is asked for by pollIdle(), which has its answer at once and sets the next poll
 * itself.
 */
#include "awaywatcher.h"

#include <QDebug>
#include <QMetaObject>

#include <windows.h>

#include <wtsapi32.h>

namespace {

const QString SessionSource = QStringLiteral("WTSRegisterSessionNotification");
const QString PowerSource = QStringLiteral("WM_POWERBROADCAST");
const QString IdleSource = QStringLiteral("GetLastInputInfo");
const wchar_t WindowClass[] = L"HorolanAwayWatcher";

// The watcher's slots are private: the window procedure reaches them by name.
void deliver(HWND window, const char *slot, bool value)
{
    // Null before start() has stored the watcher and after HiddenWindow has cleared it; a message
    // is dropped then.
    auto *watcher = reinterpret_cast<QObject *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (watcher)
        QMetaObject::invokeMethod(watcher, slot, Qt::DirectConnection, Q_ARG(bool, value));
}

LRESULT CALLBACK watcherProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WTSSESSION_CHANGE:
        if (wParam == WTS_SESSION_LOCK)
            deliver(window, "sessionLockChanged", true);
        else if (wParam == WTS_SESSION_UNLOCK)
            deliver(window, "sessionLockChanged", false);
        return 0;
    // One wake may bring both resume messages. The second only moves m_wokeAt on, as end() finds
    // neither reason set any more.
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND)
            deliver(window, "prepareForSleep", true);
        else if (wParam == PBT_APMRESUMESUSPEND || wParam == PBT_APMRESUMEAUTOMATIC)
            deliver(window, "prepareForSleep", false);
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Owns the hidden window: a child of the watcher, so it goes with it.
class HiddenWindow : public QObject
{
public:
    HiddenWindow(QObject *watcher, HWND window) : QObject(watcher), m_window(window) {}
    ~HiddenWindow() override
    {
        // DestroyWindow() still sends messages to the procedure, and by then the watcher is being
        // destroyed: it must not be reachable any longer.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        WTSUnRegisterSessionNotification(m_window);
        DestroyWindow(m_window);
    }

private:
    HWND m_window;
};

} // namespace

void AwayWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = watcherProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowClass;
    RegisterClassW(&windowClass); // fails harmlessly when a second watcher registers it again
    // A top-level window that is never shown: a message-only window would not receive the power broadcast.
    HWND window =
        CreateWindowExW(0, WindowClass, L"Horolan", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) {
        qInfo() << "time away is not noticed: no window for the session messages, error" << GetLastError();
        return;
    }
    // Stored as the QObject pointer that deliver() reads back, and before the registration, so
    // that no lock message finds it missing.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<QObject *>(this)));
    new HiddenWindow(this, window);
    m_window = reinterpret_cast<quintptr>(window);
    // Without the registration only the lock goes unnoticed; power messages and idle time do not
    // depend on it.
    if (WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION))
        addSource(SessionSource);
    else
        qInfo() << "no session lock messages, error" << GetLastError();
    addSource(PowerSource);
    m_idleService = IdleSource;
    addSource(IdleSource);
    qDebug() << "time away noticed through" << m_sources;
    if (m_polling)
        schedulePoll();
}

void AwayWatcher::pollIdle()
{
    if (m_idleService.isEmpty())
        return;
    LASTINPUTINFO input{};
    // The call fails unless the structure states its size.
    input.cbSize = sizeof input;
    if (!GetLastInputInfo(&input)) {
        qInfo() << "no idle time from" << IdleSource;
        m_idleService.clear();
        return;
    }
    // Both tick counts wrap after 49 days; the difference in 32 bits does not.
    const DWORD idleMs = GetTickCount() - input.dwTime;
    // Input at tick 4294967196 and a count that has wrapped to 100 give 200 ms.
    idleAnswered(qint64(idleMs));
    schedulePoll();
}
