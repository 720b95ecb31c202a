// The kept presses as the window shows them: the status bar's offline, waiting and parked notes (the
// tray says the same), and the box in which the user decides about a parked press.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingstrip.h"
#include "dayengine.h"
#include "focusreturn.h"
#include "notyetsentmark.h"
#include "parkedpressdialog.h"
#include "pendingstore.h"
#include "todayglance.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// The press as a sentence for the parked presses' box: "Start at 09:00 on 20.12.2026".
QString describe(const KeptPress &press)
{
    const QString when = QLocale().toString(press.date, QLocale::ShortFormat);
    const QString time = press.time.toString(QStringLiteral("HH:mm"));
    return press.kind == KeptPress::Kind::Start
               ? MainWindow::tr("Start at %1 on %2 (%3)").arg(time, when, press.project)
               : MainWindow::tr("End at %1 on %2").arg(time, when);
}

} // namespace

void MainWindow::updatePendingStatus()
{
    const PendingStore *store = m_engine->pendingStore();
    const bool offline = m_engine->isOffline();
    const int waiting = store ? store->waitingCount() : 0;
    const int parked = store ? store->parkedCount() : 0;
    const int behind = store ? store->behindParkedCount() : 0;
    // Made when first needed: a run that never loses the server keeps the status bar as it was.
    if (!pendingLabel) {
        if (!offline && waiting == 0 && parked == 0)
            return;
        offlineLabel = new QLabel(tr("Offline"), ui->statusbar);
        offlineLabel->setObjectName(QStringLiteral("labelOffline"));
        offlineLabel->setTextFormat(Qt::PlainText);
        pendingLabel = new QLabel(ui->statusbar);
        pendingLabel->setObjectName(QStringLiteral("labelWaitingForServer"));
        pendingLabel->setTextFormat(Qt::PlainText);
        parkedButton = new QToolButton(ui->statusbar);
        parkedButton->setObjectName(QStringLiteral("buttonParked"));
        // A button that looks like one: it opens the reasons and the choices.
        parkedButton->setAutoRaise(false);
        parkedButton->setCursor(Qt::PointingHandCursor);
        connect(parkedButton, &QToolButton::clicked, this, &MainWindow::showParked);
        behindLabel = new QLabel(ui->statusbar);
        behindLabel->setObjectName(QStringLiteral("labelWaitingBehindParked"));
        behindLabel->setTextFormat(Qt::PlainText);
        ui->statusbar->addWidget(offlineLabel);
        ui->statusbar->addWidget(pendingLabel);
        ui->statusbar->addWidget(parkedButton);
        ui->statusbar->addWidget(behindLabel);
        // Reached with Tab after the day's figures, as those are.
        QWidget *before = m_glance->label();
        for (QLabel *label : {offlineLabel, pendingLabel, behindLabel}) {
            label->setFocusPolicy(Qt::TabFocus);
            setTabOrder(before, label);
            before = label;
        }
        setTabOrder(before, parkedButton);
    }
    offlineLabel->setText(m_engine->dayConfirmed() ? tr("Offline")
                                                   : tr("Offline: this day is not yet confirmed by the server"));
    offlineLabel->setVisible(offline);
    behindLabel->setText(tr("%1 waiting behind it").arg(behind));
    behindLabel->setVisible(behind > 0);
    pendingLabel->setText(tr("%1 waiting for the server").arg(waiting));
    pendingLabel->setVisible(waiting > 0);
    parkedButton->setText(tr("%1 not sent, see why").arg(parked));
    parkedButton->setVisible(parked > 0);
    QStringList note;
    if (offline)
        note << offlineLabel->text();
    if (waiting > 0)
        note << pendingLabel->text();
    if (parked > 0)
        note << parkedButton->text();
    if (behind > 0)
        note << behindLabel->text();
    m_glance->tray()->setNote(note.join(QStringLiteral("\n")));
    // Told when it changes, wherever the focus is; a press that is being kept says so itself, a parked
    // one is told apart (announceParking).
    QStringList figures;
    if (offline)
        figures << offlineLabel->text();
    if (waiting > 0)
        figures << pendingLabel->text();
    const QString heard = figures.join(QStringLiteral(", "));
    if (heard != m_pendingHeard && !m_engine->pressInProgress())
        m_focusReturn->announce(heard.isEmpty() ? tr("Online, nothing waiting for the server") : heard);
    m_pendingHeard = heard;
}

bool MainWindow::appendParkedStrips()
{
    const PendingStore *store = m_engine->pendingStore();
    if (!store)
        return false;
    bool appended = false;
    // After the day: the day refused it where it was pressed, so it has no place among the entries.
    for (const KeptPress &kept : store->presses()) {
        if (!kept.parked || kept.date != m_engine->date())
            continue;
        const QString type = kept.kind == KeptPress::Kind::Start ? QStringLiteral("K") : QStringLiteral("G");
        auto *strip = new BookingStrip(-1, kept.time, type, m_settings, ui->scrollAreaWidgetContents);
        strip->setObjectName(QStringLiteral("parkedPress"));
        NotYetSentMark::markParked(strip, tr("%1, parked: not sent").arg(describe(kept)), kept.parkedReason);
        ui->verticalLayout2->addWidget(strip);
        appended = true;
    }
    return appended;
}

void MainWindow::announceParking()
{
    // Heard once when a press is parked, not only seen; after the reload's own announcement.
    const PendingStore *store = m_engine->pendingStore();
    const int parked = store ? store->parkedCount() : 0;
    if (parked > parkedShown && parkedButton)
        m_focusReturn->announce(parkedButton->text());
    parkedShown = parked;
}

void MainWindow::editParked(const KeptPress &kept)
{
    if (m_engine->date() != kept.date || m_engine->isLoading()) {
        // Opened once its day is loaded.
        parkedToEdit = kept;
        ui->dateEditDate->setDate(kept.date);
        return;
    }
    parkedToEdit.reset();
    ParkedPressDialog dialog(kept, m_engine->projectLabels(), this);
    QPointer<ParkedPressDialog> open(&dialog);
    const QString id = kept.id;
    connect(&dialog, &ParkedPressDialog::bookAsked, this, [this, open, id]() {
        open->setBusy(true);
        m_engine->press(open->press(), [this, open, id](const PressOutcome &outcome) {
            if (outcome.success) {
                // The edited press is recorded (sent or kept): only now does the parked one it replaces go.
                if (PendingStore *store = m_engine->pendingStore())
                    store->remove(id);
                if (open)
                    open->accept();
                updatePendingStatus();
                m_engine->sendKept();
            } else if (open) {
                open->refused(outcome.alreadyRunning ? tr("Another press is still being handled. Try again.")
                                                     : outcome.message);
            }
        });
    });
    dialog.exec();
}

void MainWindow::showParked()
{
    PendingStore *store = m_engine->pendingStore();
    if (!store)
        return;
    QVector<KeptPress> parked;
    for (const KeptPress &kept : store->presses())
        if (kept.parked)
            parked.append(kept);
    for (KeptPress kept : parked) {
        QMessageBox box(QMessageBox::Warning, tr("Press not sent"),
                        describe(kept) + QStringLiteral("\n\n") + kept.parkedReason, QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        QPushButton *sendAnyway = box.addButton(tr("Send anyway"), QMessageBox::AcceptRole);
        QPushButton *edit = box.addButton(tr("Edit…"), QMessageBox::ActionRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        QPushButton *later = box.addButton(tr("Later"), QMessageBox::RejectRole);
        box.setDefaultButton(later);
        box.exec();
        if (box.clickedButton() == sendAnyway) {
            kept.parked = false;
            kept.sendAnyway = true;
            store->update(kept);
        } else if (box.clickedButton() == edit) {
            // Nothing is sent or reloaded now: the entry line is the user's until the edited press.
            updatePendingStatus();
            editParked(kept);
            return;
        } else if (box.clickedButton() == discard) {
            QMessageBox confirm(QMessageBox::Question, tr("Discard press"),
                                tr("Discard this press? It will never reach the server.") + QStringLiteral("\n\n") +
                                    describe(kept),
                                QMessageBox::Discard | QMessageBox::Cancel, this);
            confirm.setTextFormat(Qt::PlainText);
            confirm.setDefaultButton(QMessageBox::Cancel);
            if (confirm.exec() == QMessageBox::Discard)
                store->remove(kept.id);
        } else {
            break;
        }
    }
    updatePendingStatus();
    if (store->waitingCount() > 0)
        m_engine->sendKept();
    else if (!m_engine->isLoading())
        refresh(false);
}
