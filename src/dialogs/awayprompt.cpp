#include "awayprompt.h"
#include "ui_awayprompt.h"

#include "accesskeys.h"
#include "awaycontroller.h"
#include "notifier.h"

#include <QApplication>
#include <QEvent>

namespace {

// These keys travel with the notification's actions and come back as the chosen one, so they must
// differ from each other; they are not shown text and stay untranslated.
const QString KeepKey = QStringLiteral("keep");
const QString BreakKey = QStringLiteral("break");
const QString ClockedOutKey = QStringLiteral("clocked-out");

} // namespace

AwayPrompt::AwayPrompt(AwayController &controller, QSystemTrayIcon *tray, QWidget *window)
    : QDialog(window), m_controller(controller), m_window(window), ui(new Ui::AwayPrompt)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("awayPrompt"));
    setModal(false);
    m_notifier = new Notifier(this);
    m_notifier->setFallback(tray);
    connect(ui->pushButtonKeep, &QPushButton::clicked, this, [this]() { choose(AwayAnswer::Kind::Keep); });
    connect(ui->pushButtonBreak, &QPushButton::clicked, this, [this]() { choose(AwayAnswer::Kind::Break); });
    connect(ui->pushButtonClockedOut, &QPushButton::clicked, this, [this]() { choose(AwayAnswer::Kind::ClockedOut); });
    connect(&controller, &AwayController::asked, this, &AwayPrompt::asked);
    connect(&controller, &AwayController::closed, this, &AwayPrompt::closed);
    // Lets eventFilter() notice when the main window comes back while a question is still open.
    window->installEventFilter(this);
}

AwayPrompt::~AwayPrompt()
{
    delete ui;
}

bool AwayPrompt::windowShown() const
{
    return m_window->isVisible() && !m_window->isMinimized();
}

void AwayPrompt::asked()
{
    const AwayQuestion &question = m_controller.question();
    ui->labelAway->setText(question.text());
    const QStringList texts =
        withAccessKeys({question.label(AwayAnswer::Kind::Keep), question.label(AwayAnswer::Kind::Break),
                        question.label(AwayAnswer::Kind::ClockedOut)});
    ui->pushButtonKeep->setText(texts.at(0));
    ui->pushButtonBreak->setText(texts.at(1));
    ui->pushButtonBreak->setVisible(question.offers(AwayAnswer::Kind::Break));
    ui->pushButtonClockedOut->setText(texts.at(2));
    adjustSize();
    if (windowShown()) {
        showAnswerable();
        return;
    }
    // Shown once the window is back (see eventFilter); until then the desktop asks.
    QVector<QPair<QString, QString>> actions;
    const QVector<QPair<AwayAnswer::Kind, QString>> keys{{AwayAnswer::Kind::Keep, KeepKey},
                                                         {AwayAnswer::Kind::Break, BreakKey},
                                                         {AwayAnswer::Kind::ClockedOut, ClockedOutKey}};
    for (const auto &key : keys) {
        if (question.offers(key.first))
            actions.append({key.second, question.label(key.first)});
    }
    m_notifier->ask(tr("Time away"), question.text(), actions, [this, keys](const QString &chosen) {
        for (const auto &key : keys) {
            if (key.second == chosen)
                choose(key.first);
        }
    });
}

// A modal dialog (the settings, an edit) blocks every window but the one shown last as modal: the prompt
// then comes as modal itself, above it, so the question can be answered at once. It takes the focus, on its
// safe answer: Enter keeps the time as booked.
void AwayPrompt::showAnswerable()
{
    QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (isVisible() && windowModality() != modality)
        hide();
    setWindowModality(modality);
    show();
    raise();
    activateWindow();
    ui->pushButtonKeep->setFocus(Qt::OtherFocusReason);
}

void AwayPrompt::closed()
{
    m_notifier->withdraw();
    hide();
}

void AwayPrompt::choose(AwayAnswer::Kind kind)
{
    // reject() comes here whether or not a question is open, so an answer without a question is
    // dropped.
    if (m_controller.hasQuestion())
        m_controller.answer(kind);
}

// Closing the prompt keeps the time as it is booked: nothing is sent.
void AwayPrompt::reject()
{
    choose(AwayAnswer::Kind::Keep);
    QDialog::reject();
}

bool AwayPrompt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange) &&
        m_controller.hasQuestion() && !isVisible() && windowShown()) {
        m_notifier->withdraw();
        showAnswerable();
    }
    return QDialog::eventFilter(watched, event);
}
