// The week tab and the export of the File menu.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "clock.h"
#include "mainwindow_warnings.h"
#include "monthview.h"
#include "rangeloader.h"
#include "weekexport.h"
#include "weekview.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QUrl>

namespace {

// A view built late joins the end of the window's Tab chain: its controls go right after the tabs
// instead, where they are shown, before the status bar.
void followTabs(QWidget *tabs, QWidget *view)
{
    // Collected first and linked afterwards: setTabOrder rearranges the very chain this loop
    // walks.
    QList<QWidget *> controls;
    // The focus chain is a ring. The walk ends back at the view or at the first widget outside it.
    for (QWidget *widget = view->nextInFocusChain(); widget != view && view->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            controls << widget;
    }
    // Each control is hung behind the one before, which keeps their order within the view.
    QWidget *previous = tabs;
    for (QWidget *control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace

// Has to run before weekView, monthView or exportEntries, which all dereference m_rangeLoader.
void MainWindow::setUpWeekView()
{
    // One loader for the week, the month and the export: the range lane takes one load at a time.
    m_rangeLoader = new RangeLoader(m_horolan, this);
    // Each switch of tab loads the newly shown view again, so a date changed on another tab is
    // picked up.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this]() {
        nameArrows();
        reloadWeekIfShown();
    });
    connect(ui->actionExport, &QAction::triggered, this, &MainWindow::exportEntries);
}

// Built when first shown: a window that never shows the week does not carry it.
WeekView *MainWindow::weekView()
{
    if (!m_week) {
        m_week = new WeekView(*m_rangeLoader, m_settings, ui->tabWeek);
        m_week->setObjectName(QStringLiteral("weekView"));
        m_week->setUserId(m_userInfo.userId);
        // The view gets the address of the window's own labels, so that member has to outlive it.
        m_week->setProjectLabels(&projectLabels);
        ui->verticalLayoutWeekTab->addWidget(m_week);
        followTabs(ui->tabWidget, m_week);
        connect(m_week, &WeekView::dayActivated, this, [this](const QDate &date) {
            ui->tabWidget->setCurrentIndex(0);
            ui->dateEditDate->setDate(date);
        });
    }
    return m_week;
}

// Built on first use in the same way as the week view, and kept from then on.
MonthView *MainWindow::monthView()
{
    if (!m_month) {
        m_month = new MonthView(*m_rangeLoader, m_settings, ui->tabMonth);
        m_month->setObjectName(QStringLiteral("monthView"));
        m_month->setUserId(m_userInfo.userId);
        m_month->setProjectLabels(&projectLabels);
        ui->verticalLayoutMonthTab->addWidget(m_month);
        followTabs(ui->tabWidget, m_month);
        connect(m_month, &MonthView::dayActivated, this, [this](const QDate &date) {
            ui->tabWidget->setCurrentIndex(0);
            ui->dateEditDate->setDate(date);
        });
    }
    return m_month;
}

bool MainWindow::weekShown() const
{
    return ui->tabWidget->currentWidget() == ui->tabWeek;
}

// A tab that is neither week nor month counts as the day.
ShownSpan MainWindow::shownSpan() const
{
    if (weekShown())
        return ShownSpan::Week;
    return ui->tabWidget->currentWidget() == ui->tabMonth ? ShownSpan::Month : ShownSpan::Day;
}

// The two arrows serve all three spans, so their accessible names have to follow the tab for
// screen readers.
void MainWindow::nameArrows()
{
    switch (shownSpan()) {
    case ShownSpan::Week:
        ui->pushButtonPrev->setAccessibleName(tr("Previous week"));
        ui->pushButtonNext->setAccessibleName(tr("Next week"));
        break;
    case ShownSpan::Month:
        ui->pushButtonPrev->setAccessibleName(tr("Previous month"));
        ui->pushButtonNext->setAccessibleName(tr("Next month"));
        break;
    case ShownSpan::Day:
        ui->pushButtonPrev->setAccessibleName(tr("Previous day"));
        ui->pushButtonNext->setAccessibleName(tr("Next day"));
        break;
    }
}

// Tests the tab before calling weekView or monthView, since either call would build the view.
void MainWindow::reloadWeekIfShown()
{
    if (weekShown())
        weekView()->load(ui->dateEditDate->date());
    if (ui->tabWidget->currentWidget() == ui->tabMonth) {
        // The server's figure as the status bar shows it, beside the computed one.
        monthView()->setServerBalance(balanceLabel ? balanceLabel->text() : QString());
        monthView()->load(ui->dateEditDate->date());
    }
}

// Uses the pointers and not the building accessors: a view never shown has no figures to renew,
// and a settings change should not create it.
void MainWindow::rangeSettingsChanged()
{
    if (m_week)
        m_week->refigure();
    if (m_month)
        m_month->refigure();
}

// The filter chosen in the dialog decides both format and range; the shown tab only sets which
// filter is preselected. The file is written later, when the load has finished.
void MainWindow::exportEntries()
{
    const QString csvWeek = tr("CSV, the shown week (*.csv)");
    const QString csvMonth = tr("CSV, the shown month (*.csv)");
    const QString icsWeek = tr("iCalendar, the shown week (*.ics)");
    const QString icsMonth = tr("iCalendar, the shown month (*.ics)");
    const QDate date = ui->dateEditDate->date();
    QString filter = weekShown() ? csvWeek : csvMonth;
    const QString suggested = QDir::home().filePath(QStringLiteral("horolan-%1.csv").arg(date.toString("yyyy-MM")));
    QString path = QFileDialog::getSaveFileName(this, tr("Export"), suggested,
                                                QStringList{csvWeek, csvMonth, icsWeek, icsMonth}.join(";;"), &filter);
    if (path.isEmpty())
        return;
    const bool icalendar = filter == icsWeek || filter == icsMonth;
    const QString suffix = icalendar ? QStringLiteral(".ics") : QStringLiteral(".csv");
    // "plan" becomes "plan.csv" and "plan.CSV" stays as it is, while "plan.csv" under an iCalendar
    // filter becomes "plan.csv.ics".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    const bool week = filter == csvWeek || filter == icsWeek;
    // Weeks run from Monday to Sunday. Sunday 20.12.2026 is day 7, so the start is six days back,
    // on 14.12., and the end is the 20th itself.
    const QDate start = week ? date.addDays(1 - date.dayOfWeek()) : QDate(date.year(), date.month(), 1);
    // The last day of a month is found from the first of the next one: 1.12.2026 plus a month is
    // 1.1.2027, less a day 31.12.2026. This also gets short months and leap years right.
    const QDate end = week ? start.addDays(6) : start.addMonths(1).addDays(-1);
    const QString domain = QUrl(m_horolan.url()).host();
    // The callback can run after this method has returned, so path, format and domain are captured
    // by value. The labels are read from the window at that later moment.
    m_rangeLoader->load(
        m_userInfo.userId, start, end, this, [this, path, icalendar, domain](const RangeLoader::Result &result) {
            if (!result.success) {
                showFailure(this, tr("Could not export!"), result.message);
                return;
            }
            weekexport::Entries entries;
            entries.bookings = result.bookings;
            entries.timeAssignments = result.timeAssignments;
            entries.labels = projectLabels;
            // Both formats use the system's time zone. Only iCalendar takes the domain, with a
            // fixed word in place of an empty host, and the current time.
            const QByteArray content =
                icalendar ? weekexport::icalendar(entries, QTimeZone::systemTimeZone(),
                                                  domain.isEmpty() ? QStringLiteral("horolan") : domain, Clock::now())
                          : weekexport::csv(entries, QTimeZone::systemTimeZone());
            QString error;
            // A failed write is reported with the path, as the suffix may have been added after
            // the user chose the name.
            if (!weekexport::writeExport(path, content, &error))
                showFailure(this, tr("Could not export!"), path + QLatin1Char('\n') + error);
        });
}
