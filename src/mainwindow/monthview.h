#pragma once

#include "monthfigures.h"
#include "rangeloader.h"

#include <QDate>
#include <QMap>
#include <QWidget>

class HorolanSettings;
namespace Ui {
class MonthView;
}

// The fourth tab: the month that holds the shown date as a calendar of ISO weeks, with the week
// subtotals, the month's totals, the time per project and, beside the computed balance, the server's
// own from the monthly report. One range load of the month; it only shows MonthFigures.
class MonthView : public QWidget
{
    Q_OBJECT

public:
    MonthView(RangeLoader &loader, HorolanSettings &settings, QWidget *parent = nullptr);
    ~MonthView() override;

    void setUserId(int userId) { m_userId = userId; }
    // Read when the figures are computed; the map outlives the view.
    void setProjectLabels(const QMap<QString, QString> *labels) { m_labels = labels; }
    // The monthly report's balance as the status bar shows it; kept apart from the computed figures.
    void setServerBalance(const QString &text);

    void load(const QDate &date);
    void refigure();
    // True once the figures of the month last asked for are shown.
    bool isCurrent() const { return m_answered == m_asked && m_shown.isValid() && m_shown == m_wanted; }
    const MonthFigures &figures() const { return m_figures; }

signals:
    void dayActivated(const QDate &date);
    void monthLoaded();

private:
    void showFigures();

    Ui::MonthView *ui;
    RangeLoader &m_loader;
    HorolanSettings &m_settings;
    int m_userId = 0;
    const QMap<QString, QString> *m_labels = nullptr;
    QDate m_wanted; // first of the month last asked for
    QDate m_shown;
    int m_asked = 0;
    int m_answered = 0;
    QVector<Horolan::Booking> m_bookings;
    QVector<Horolan::TimeAssignment> m_timeAssignments;
    MonthFigures m_figures;
};
