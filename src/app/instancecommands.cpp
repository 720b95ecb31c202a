#include "instancecommands.h"

#include "dayengine.h"
#include "notifier.h"
#include "projectmatch.h"
#include "statusline.h"
#include "windowactivation.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QString trCommands(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

// A press may wait for a sign-in and for a slow server; a question only for the event loop, which answers
// it at once: a panel asking a hung instance must not hang with it.
constexpr int PressAnswerMs = 10 * 60 * 1000;
constexpr int QuestionAnswerMs = 5 * 1000;
constexpr int InstanceStartMs = 60 * 1000;

void print(FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void answer(const InstanceServer::Reply &reply, int exitCode, const QString &out, const QString &err = QString())
{
    reply(encodeReply({exitCode, out, err}));
}

bool isPress(Command::Verb verb)
{
    return verb == Command::Verb::Start || verb == Command::Verb::Switch || verb == Command::Verb::End;
}

} // namespace

InstanceCommands::InstanceCommands(QObject *parent) : QObject(parent) {}

InstanceCommands::~InstanceCommands()
{
    for (const Waiting &waiting : qAsConst(m_waiting))
        answer(waiting.reply, ExitFailure, QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "Not signed in.")));
}

void InstanceCommands::handle(const QByteArray &request, const InstanceServer::Reply &reply)
{
    const std::optional<Command> command = decodeCommand(request);
    if (!command) {
        answer(reply, ExitUsage, QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "Unreadable command.")));
        return;
    }
    if (m_engine && m_engine->isReadyForCommands()) {
        run(*command, reply);
        return;
    }
    if (!m_engine) {
        switch (command->verb) {
        case Command::Verb::Status: {
            TodayStatus status;
            answer(reply, ExitSuccess, command->json ? QString::fromUtf8(statusJson(status)) : statusLine(status));
            return;
        }
        case Command::Verb::None:
        case Command::Verb::Show:
            // No window yet: the prompt that holds the start-up is what comes forward.
            if (!command->minimized) {
                if (QWidget *prompt = QApplication::activeModalWidget()) {
                    bringForward(prompt, command->activationToken, [prompt]() {
                        prompt->raise();
                        prompt->activateWindow();
                    });
                }
            }
            answer(reply, ExitSuccess, QString());
            return;
        case Command::Verb::Start:
        case Command::Verb::Switch:
        case Command::Verb::End:
            break;
        }
    }
    m_waiting.append({*command, reply});
}

void InstanceCommands::setEngine(DayEngine *engine, std::function<void(const QString &)> bringForward)
{
    m_engine = engine;
    m_bringForward = std::move(bringForward);
    // Queued: never inside the load that made the engine ready, the presses run request loops of their own.
    if (engine->isReadyForCommands())
        QTimer::singleShot(0, this, &InstanceCommands::runWaiting);
    else
        connect(engine, &DayEngine::readyForCommands, this, &InstanceCommands::runWaiting, Qt::QueuedConnection);
}

void InstanceCommands::runWaiting()
{
    const QVector<Waiting> waiting = m_waiting;
    m_waiting.clear();
    for (const Waiting &entry : waiting)
        run(entry.command, entry.reply);
}

void InstanceCommands::run(const Command &command, const InstanceServer::Reply &reply)
{
    DayEngine *engine = m_engine;
    switch (command.verb) {
    case Command::Verb::None:
        // A plain second start brings the window forward; one for the tray leaves it where it is.
        if (!command.minimized && m_bringForward)
            m_bringForward(command.activationToken);
        answer(reply, ExitSuccess, QString());
        return;
    case Command::Verb::Show:
        if (m_bringForward)
            m_bringForward(command.activationToken);
        answer(reply, ExitSuccess, QString());
        return;
    case Command::Verb::Status: {
        const TodayStatus status = engine->todayStatus();
        answer(reply, ExitSuccess, command.json ? QString::fromUtf8(statusJson(status)) : statusLine(status));
        return;
    }
    case Command::Verb::Start:
    case Command::Verb::Switch:
    case Command::Verb::End:
        break;
    }

    Press press;
    press.kind = command.verb == Command::Verb::End ? Press::Kind::End : Press::Kind::Start;
    press.showWarnings = false;
    if (!command.project.isEmpty()) {
        const ProjectMatch match = matchProject(command.project, engine->projectChoices());
        if (match.value.isEmpty()) {
            refuse(command, reply, ExitUsage, match.error);
            return;
        }
        press.project = match.value;
    }
    QPointer<InstanceCommands> self(this);
    engine->press(press, [self, command, reply](const PressOutcome &outcome) {
        // A kept press is done as far as the caller goes: the engine sends it once the server answers.
        if (outcome.success)
            answer(reply, ExitSuccess, outcome.kept ? outcome.sentence : QString());
        else if (self)
            self->refuse(command, reply, ExitFailure, outcome.message.isEmpty() ? outcome.sentence : outcome.message);
        else
            answer(reply, ExitFailure, QString(), outcome.message.isEmpty() ? outcome.sentence : outcome.message);
    });
}

void InstanceCommands::refuse(const Command &command, const InstanceServer::Reply &reply, int exitCode,
                              const QString &reason)
{
    answer(reply, exitCode, QString(), reason);
    if (command.terminal)
        return;
    // Nobody reads the caller's standard error: the reason goes to the desktop.
    if (!m_notifier)
        m_notifier = new Notifier(this);
    const char *summary = command.verb == Command::Verb::End      ? QT_TRANSLATE_NOOP("Commands", "End refused")
                          : command.verb == Command::Verb::Switch ? QT_TRANSLATE_NOOP("Commands", "Switch refused")
                                                                  : QT_TRANSLATE_NOOP("Commands", "Start refused");
    m_notifier->notify(trCommands(summary), reason);
}

std::optional<int> forwardCommand(const Command &given, InstanceServer &server)
{
    Command command = given;
    command.terminal = errorsReachTerminal();
    // The launcher's token, so the instance's window may come forward.
    command.activationToken = launcherToken();
    const bool needsInstance = isPress(command.verb) || command.verb == Command::Verb::Status;
    if (!needsInstance) {
        // A plain start or --show: this start becomes the instance unless one runs.
        if (server.listen()) {
            if (!server.problem().isEmpty())
                print(stderr, trCommands(QT_TRANSLATE_NOOP("Commands", "horolan: %1 Running without a single "
                                                                       "instance: commands cannot reach this window."))
                                  .arg(server.problem()));
            return std::nullopt;
        }
    } else if (!instanceRunning()) {
        const QString unreachable = unreachableReason();
        if (!unreachable.isEmpty()) {
            print(stderr,
                  trCommands(QT_TRANSLATE_NOOP("Commands", "No safe place to reach Horolan: %1")).arg(unreachable));
            return ExitFailure;
        }
        if (command.verb == Command::Verb::Status) {
            // A panel reading JSON gets JSON here too.
            TodayStatus status;
            status.state = TodayStatus::State::NotRunning;
            print(stdout, command.json ? QString::fromUtf8(statusJson(status)) : statusLine(status));
            return ExitNotRunning;
        }
        // The press needs a window: one starts in the tray and signs in; the command waits for it.
        // Its own standard channels: a caller reading this command's output must not wait for the instance.
        QProcess instance;
        instance.setProgram(QCoreApplication::applicationFilePath());
        instance.setArguments({QStringLiteral("--minimized")});
        instance.setStandardInputFile(QProcess::nullDevice());
        instance.setStandardOutputFile(QProcess::nullDevice());
        instance.setStandardErrorFile(QProcess::nullDevice());
        if (!instance.startDetached()) {
            print(stderr, trCommands(QT_TRANSLATE_NOOP("Commands", "Could not start Horolan.")));
            return ExitFailure;
        }
        const QDeadlineTimer deadline(InstanceStartMs);
        while (!instanceRunning()) {
            if (deadline.hasExpired()) {
                print(stderr, trCommands(QT_TRANSLATE_NOOP("Commands", "Horolan did not start.")));
                return ExitFailure;
            }
            QThread::msleep(50);
        }
    }

    const std::optional<QByteArray> data =
        sendToInstance(encodeCommand(command), isPress(command.verb) ? PressAnswerMs : QuestionAnswerMs);
    const std::optional<CommandReply> reply = data ? decodeReply(*data) : std::nullopt;
    if (!reply) {
        print(stderr, trCommands(QT_TRANSLATE_NOOP("Commands", "No answer from the running Horolan.")));
        return ExitFailure;
    }
    print(stdout, reply->out);
    print(stderr, reply->err);
    return reply->exitCode;
}
