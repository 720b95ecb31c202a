#pragma once

#include <QString>

class QLocalSocket;

// What the socket transport of the single instance needs from the platform; one file per platform
// (instance_unix.cpp, instance_win.cpp) implements it.
namespace instanceplatform {

struct Place
{
    QString socket;  // the name the server listens on
    QString lock;    // the lock file that decides which start is the instance
    QString problem; // set (and the names empty) when there is no place only this user can reach
};

// Where the socket and its lock live; made where it is missing.
Place place();

// True when the other end of a connected socket runs as this user.
bool peerIsUser(const QLocalSocket &socket);

// True when this process's standard error goes to a terminal, where a person reads it.
bool errorsReachTerminal();

} // namespace instanceplatform
