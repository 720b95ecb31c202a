/*
 * Gives the single instance its Windows footing: a pipe name per user and session, a lock file
 * path, and a check of who runs the process at the other end. That check goes from pipe to process
 * id to the user's security identifier and compares it with this process's own. No bus is used
 * here, so lock and pipe carry everything.
 */
#include "instance.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>

#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <io.h>

#include <memory>

namespace {

// The security identifier of the user a process runs as, as text; empty when it cannot be read.
QString processUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return QString();
    DWORD size = 0;
    // Called without a buffer to learn the size needed; the second call fills the buffer. A size
    // still 0 skips it and leaves the result empty.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<char[]> buffer(new char[size ? size : 1]);
    QString sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
        LPWSTR text = nullptr;
        // The identifier points into `buffer`, so it is turned into text while that lives. The
        // system allocates the text, hence `LocalFree`.
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.get())->User.Sid, &text)) {
            sid = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return sid;
}

QString currentUser()
{
    // Read once and kept for later calls.
    static const QString sid = processUser(GetCurrentProcess());
    return sid;
}

bool processOfUser(ULONG pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    const QString owner = process ? processUser(process) : QString();
    if (process)
        CloseHandle(process);
    // Empty is tested by itself: if both lookups failed, two empty texts would compare equal and
    // pass as the same user.
    if (owner.isEmpty() || owner != currentUser()) {
        qWarning() << "the other end of the pipe" << InstanceServer::socketName()
                   << "belongs to another user; not talking to it";
        return false;
    }
    return true;
}

} // namespace

InstanceServer::Transport InstanceServer::sessionTransport()
{
    return Transport::Socket;
}

QString InstanceServer::socketName()
{
    // A named pipe's name is global: it carries the user and the session, and the server's access list
    // (QLocalServer::UserAccessOption) lets no other user open it.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // User S-1-5-21-1001 in session 2 gets "horolan-S-1-5-21-1001-2".
    return QStringLiteral("horolan-%1-%2").arg(currentUser()).arg(session);
}

QString InstanceServer::lockFileName()
{
    // The temporary folder is the user's own.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("horolan.lock"));
}

QString InstanceServer::placeProblem()
{
    // No folder is checked here, so `listen` goes on to the lock in each case.
    return QString();
}

bool InstanceServer::ownedByUser(QLocalSocket &socket)
{
    const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
    ULONG pid = 0;
    // Asked by the connecting side, about the process that serves the pipe.
    if (!GetNamedPipeServerProcessId(pipe, &pid)) {
        qWarning() << "cannot tell who holds the pipe" << socketName();
        return false;
    }
    return processOfUser(pid);
}

bool InstanceServer::clientIsUser(QLocalSocket &socket)
{
    const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
    ULONG pid = 0;
    // Asked by the instance, about the process that opened the pipe; an unknown one is refused.
    if (!GetNamedPipeClientProcessId(pipe, &pid)) {
        qWarning() << "cannot tell who opened the pipe" << socketName();
        return false;
    }
    return processOfUser(pid);
}

bool errorsReachTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}
