// Start, Switch and End: the window's buttons and the tray forward their presses to the engine, and a
// failure is shown here, to whoever pressed in the window.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dayengine.h"
#include "mainwindow_warnings.h"
#include "todayglance.h"

void MainWindow::pushButtonStartPressed()
{
    Press start;
    start.kind = Press::Kind::Start;
    start.date = ui->dateEditDate->date();
    start.time = ui->timeEditTime->time();
    start.timeFollowsClock = m_glance->timeFollowsClock();
    press(start);
}

void MainWindow::pushButtonEndPressed()
{
    Press end;
    end.kind = Press::Kind::End;
    end.date = ui->dateEditDate->date();
    end.time = ui->timeEditTime->time();
    end.timeFollowsClock = m_glance->timeFollowsClock();
    press(end);
}

void MainWindow::press(const Press &press, std::function<void(const PressOutcome &)> done)
{
    // A second click on a button that is about to be locked is never worth a box: the engine does not
    // warn about it.
    DayEngine::Warn warn;
    if (press.showWarnings)
        warn = [this](const QString &sentence, const QString &text) { showWarning(this, sentence, text); };
    m_engine->press(press, std::move(done), std::move(warn));
}

void MainWindow::pressBegan(const Press &press)
{
    m_pressName = press.kind == Press::Kind::End ? ui->pushButtonEnd->text() : ui->pushButtonStart->text();
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);
    if (press.kind == Press::Kind::Start && press.project)
        ui->comboBoxProject->setCurrentIndex(ui->comboBoxProject->findData(*press.project));
}
