#pragma once

#include "command.h"
#include "instance.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class Notifier;

class DayEngine;

// The running instance's side of a command: what each verb does, through the day engine. Commands that arrive
// before the window is signed in and has its first day and project list wait for it; --status answers
// "Not signed in" meanwhile.
class InstanceCommands : public QObject
{
    Q_OBJECT

public:
    explicit InstanceCommands(QObject *parent = nullptr);
    // Whatever still waits is answered: the program did not get as far as the window.
    ~InstanceCommands() override;

    void handle(const QByteArray &request, const InstanceServer::Reply &reply);
    // The engine the presses run through and the status is read from; `bringForward` shows the window,
    // with the launcher's activation token where the caller had one.
    void setEngine(DayEngine *engine, std::function<void(const QString &token)> bringForward);

private:
    struct Waiting
    {
        Command command;
        InstanceServer::Reply reply;
    };
    void run(const Command &command, const InstanceServer::Reply &reply);
    void runWaiting();
    // Answers a refused press; where nobody reads the answer it shows as a notification as well.
    void refuse(const Command &command, const InstanceServer::Reply &reply, int exitCode, const QString &reason);

    QPointer<DayEngine> m_engine;
    std::function<void(const QString &)> m_bringForward;
    Notifier *m_notifier = nullptr;
    QVector<Waiting> m_waiting;
};

// The second start's side: forwards `command` to the running instance (starting one in the tray first
// when a press needs it), prints the answer and returns the exit code. Nothing when this start is to
// become the instance itself.
std::optional<int> forwardCommand(const Command &command, InstanceServer &server);
