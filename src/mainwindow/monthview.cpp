#include "monthview.h"
#include "ui_monthview.h"

#include "clock.h"
#include "horolansettings.h"
#include "weekview.h"
#include "workingday.h"

#include <QHeaderView>
#include <QLocale>

namespace {

constexpr int WeekColumn = 7;

} // namespace

MonthView::MonthView(RangeLoader &loader, HorolanSettings &settings, QWidget *parent)
    : QWidget(parent), ui(new Ui::MonthView), m_loader(loader), m_settings(settings)
{
    ui->setupUi(this);
    ui->tableWidgetMonth->setAccessibleName(tr("Days of the month"));
    ui->treeWidgetMonthProjects->setAccessibleName(tr("Time per project"));
    ui->tableWidgetMonth->setColumnCount(8);
    QStringList headers;
    const QLocale locale;
    for (int day = 1; day <= 7; ++day)
        headers << locale.dayName(day, QLocale::ShortFormat);
    headers << tr("Week");
    ui->tableWidgetMonth->setHorizontalHeaderLabels(headers);
    ui->tableWidgetMonth->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidgetMonth->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->treeWidgetMonthProjects->header()->setStretchLastSection(false);
    ui->treeWidgetMonthProjects->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->treeWidgetMonthProjects->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Enter and a double-click both activate a cell; the week column opens nothing.
    connect(ui->tableWidgetMonth, &QTableWidget::itemActivated, this, [this](QTableWidgetItem *item) {
        const QDate date = item->data(Qt::UserRole).toDate();
        if (date.isValid())
            emit dayActivated(date);
    });
}

MonthView::~MonthView()
{
    delete ui;
}

void MonthView::setServerBalance(const QString &text)
{
    ui->labelServerBalance->setText(text);
}

void MonthView::load(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    m_wanted = first;
    const int sequence = ++m_asked;
    ui->labelMonthStatus->setText(tr("Loading…"));
    m_loader.load(
        m_userId, first, first.addMonths(1).addDays(-1), this, [this, sequence](const RangeLoader::Result &result) {
            m_answered = sequence;
            if (!result.success) {
                m_shown = QDate();
                m_figures = MonthFigures();
                ui->tableWidgetMonth->setRowCount(0);
                showLoadFailure(
                    ui->treeWidgetMonthProjects,
                    {ui->labelMonthBooked, ui->labelMonthTarget, ui->labelMonthDifference, ui->labelMonthBalance},
                    tr("???"), ui->labelMonthStatus, tr("Could not load the month!"), result.message);
                emit monthLoaded();
                return;
            }
            m_shown = result.start;
            m_bookings = result.bookings;
            m_timeAssignments = result.timeAssignments;
            showFigures();
            emit monthLoaded();
        });
}

void MonthView::refigure()
{
    if (m_shown.isValid())
        showFigures();
}

void MonthView::showFigures()
{
    static const QMap<QString, QString> noLabels;
    m_figures = MonthFigures::compute(m_shown, m_bookings, m_timeAssignments, m_settings.weekTargets(),
                                      m_labels ? *m_labels : noLabels, Clock::now());
    const QLocale locale;
    ui->labelMonthTitle->setText(locale.standaloneMonthName(m_figures.first.month()) + QLatin1Char(' ') +
                                 QString::number(m_figures.first.year()));
    const QDate today = Clock::now().date();
    auto *table = ui->tableWidgetMonth;
    table->setRowCount(m_figures.weeks.size());
    QTableWidgetItem *current = nullptr;
    for (int row = 0; row < m_figures.weeks.size(); ++row) {
        const MonthFigures::Week &week = m_figures.weeks.at(row);
        table->setVerticalHeaderItem(row, new QTableWidgetItem(tr("Week %1").arg(week.isoWeek)));
        for (int column = 0; column < 7; ++column) {
            const WeekFigures::Day &day = week.days.at(column);
            auto *item = new QTableWidgetItem;
            if (day.date.month() == m_figures.first.month()) {
                const QString booked = day.bookedKnown ? formatDuration(day.bookedSecs) : tr("???");
                const QString check = !day.legal          ? tr("Illegal")
                                      : day.running       ? tr("Running")
                                      : day.notClockedOut ? tr("Not clocked out")
                                                          : tr("OK");
                item->setText(QString::number(day.date.day()) + QLatin1Char('\n') +
                              tr("%1 of %2").arg(booked, formatDuration(day.targetSecs)) + QLatin1Char('\n') + check);
                item->setData(Qt::UserRole, day.date);
                item->setData(Qt::AccessibleTextRole,
                              locale.toString(day.date, QLocale::LongFormat) + QStringLiteral(": ") +
                                  tr("booked %1, target %2, %3").arg(booked, formatDuration(day.targetSecs), check));
                if (!day.legal)
                    item->setToolTip(day.message);
                if (day.date == today) {
                    QFont font = item->font();
                    font.setBold(true);
                    item->setFont(font);
                    current = item;
                }
                if (!current && day.date == m_figures.first)
                    current = item;
            } else {
                item->setFlags(Qt::NoItemFlags);
            }
            table->setItem(row, column, item);
        }
        auto *subtotal =
            new QTableWidgetItem(tr("%1 of %2").arg(formatDuration(week.bookedSecs), formatDuration(week.targetSecs)) +
                                 QLatin1Char('\n') + formatSignedDuration(week.differenceSecs));
        subtotal->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, WeekColumn, subtotal);
    }
    if (current && !table->currentItem())
        table->setCurrentItem(current);

    ui->labelMonthBooked->setText(formatDuration(m_figures.bookedSecs));
    ui->labelMonthTarget->setText(formatDuration(m_figures.targetSecs));
    ui->labelMonthDifference->setText(formatSignedDuration(m_figures.differenceSecs));
    ui->labelMonthBalance->setText(formatSignedDuration(m_figures.balanceSecs));
    ui->labelMonthStatus->setText(
        m_figures.daysLeftOut > 0
            ? tr("Days left out of the totals and the balance, as their booked time is unknown (???): %1")
                  .arg(m_figures.daysLeftOut)
            : QString());
    fillProjectTree(ui->treeWidgetMonthProjects, m_figures.projects);
}
