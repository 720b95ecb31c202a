#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dayengine.h"
#include "horolansettings.h"
#include "mainwindow_warnings.h"
#include "monthview.h"
#include "reportfigures.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

void MainWindow::requestAuswertung(bool forceAuswertung)
{
    const QDate date = ui->dateEditDate->date();
    const QDate month(date.year(), date.month(), 1);
    if (!forceAuswertung && month == auswertungDate)
        return;

    balanceLabel->setText(tr("%0: %1").arg(tr("Balance"), tr("???")));
    holidaysLabel->setText(tr("%0: %1").arg(tr("Holidays"), tr("???")));
    ui->actionAuswertung->setEnabled(false);
    auswertung.clear();
    auswertungDate = month;

    // The client takes one report request at a time: the answer on its way is outdated now, and the
    // request for this month follows once it is in.
    if (auswertungLoading.isValid()) {
        auswertungAgain = true;
        return;
    }
    sendAuswertungRequest();
}

void MainWindow::sendAuswertungRequest()
{
    auswertungAgain = false;
    if (m_horolan.doGetAuswertung(m_userInfo.userId, auswertungDate)) {
        auswertungLoading = auswertungDate;
        connect(&m_horolan, &Horolan::getAuswertungFinished, this, &MainWindow::getAuswertungFinished,
                Qt::UniqueConnection);
    } else {
        auswertungLoading = QDate();
        auswertungDate = QDate();
        showWarning(this, tr("Unknown error occured!"), tr("Unknown error occured!"));
    }
}

void MainWindow::getAuswertungFinished(bool success, const QString &message, const QByteArray &content)
{
    disconnect(&m_horolan, &Horolan::getAuswertungFinished, this, &MainWindow::getAuswertungFinished);
    const QDate answered = auswertungLoading;
    if (auswertungAgain || answered != auswertungDate) {
        // Not shown, failure or not. The client is free for the next request only after this signal
        // has returned; until it is sent, requests wait for it as for an answer.
        QTimer::singleShot(0, this, &MainWindow::sendAuswertungRequest);
        return;
    }
    auswertungLoading = QDate();
    if (!success) {
        auswertungDate = QDate();
        // Offline, the status bar says so already; a box on every reload would say it again and again.
        if (m_horolan.lastRequestUnanswered() && m_settings.keepUnsentPresses()) {
            m_engine->markOffline();
            return;
        }
        showFailure(this, tr("Could not load Auswertung!"), message);
        return;
    }

    ui->actionAuswertung->setEnabled(true);
    auswertung = content;

    const ReportFigures figures = ReportFigures::extract(content);
    QString holidays = tr("???");
    QString balance = tr("???");
    if (figures.holidaysFound)
        holidays = figures.holidays;
    else
        qWarning("Urlaubsanspruch not found");
    if (figures.balanceFound)
        balance = tr("%0h").arg(figures.balance);
    else
        qWarning("Gleitzeit not found");
    balanceLabel->setText(tr("%0: %1").arg(tr("Balance"), balance));
    holidaysLabel->setText(tr("%0: %1").arg(tr("Holidays"), holidays));
    if (m_month)
        m_month->setServerBalance(balanceLabel->text());
}

void MainWindow::setReportViewer(std::function<bool(const QUrl &)> open, const QString &directory)
{
    openReport = std::move(open);
    reportDirectory = directory;
}

void MainWindow::openAuswertung()
{
    const QDir directory = reportDirectory.isEmpty() ? QDir::temp() : QDir(reportDirectory);
    QTemporaryFile file(directory.absoluteFilePath(QStringLiteral("auswertungXXXXXX.pdf")));
    // The viewer reads the file after we return, so it has to outlive this object and the program.
    file.setAutoRemove(false);
    if (!file.open()) {
        showFailure(this, tr("Could not open auswertung!"), file.errorString());
        return;
    }
    file.write(auswertung);
    file.close();

    const QUrl url = QUrl::fromLocalFile(file.fileName());
    if (!(openReport ? openReport(url) : QDesktopServices::openUrl(url))) {
        showWarning(this, tr("Could not open auswertung!"), tr("Could not open default PDF viewer!"));
    }
}
