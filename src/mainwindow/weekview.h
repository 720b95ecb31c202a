#pragma once

#include "horolan.h"
#include "rangeloader.h"
#include "weekexport.h"
#include "weekfigures.h"

#include <QDate>
#include <QMap>
#include <QWidget>

class HorolanSettings;
class MinuteTicker;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class WeekView;
}

// The third tab: the week that holds the shown date, day by day against the target, with its totals
// and the time per project. It loads the week on the client's range lane and only shows WeekFigures.
class WeekView : public QWidget
{
    Q_OBJECT

public:
    WeekView(RangeLoader &loader, HorolanSettings &settings, QWidget *parent = nullptr);
    ~WeekView() override;

    void setUserId(int userId);
    // Read when the figures are computed; the map outlives the view.
    void setProjectLabels(const QMap<QString, QString> *labels);

    // Loads the week that holds `date`; a load asked for while one runs follows it.
    void load(const QDate &date);
    // Computes the shown week's figures again, as after a change of the targets.
    void refigure();
    // True once the figures of the week last asked for are shown and nothing waits.
    bool isCurrent() const;

    const WeekFigures &figures() const { return m_figures; }
    // The shown week's entries, for the export.
    weekexport::Entries entries() const;

signals:
    // Double-click or Enter on a day.
    void dayActivated(const QDate &date);
    // The figures of a load are shown (also after a failed load, which shows why).
    void weekLoaded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitDays();
    void applyResult(int sequence, const RangeLoader::Result &result);
    void showFigures();

    Ui::WeekView *ui;
    HorolanSettings &m_settings;
    RangeLoader &m_loader;
    MinuteTicker *m_ticker;
    int m_userId = 0;
    const QMap<QString, QString> *m_labels = nullptr;
    QDate m_wanted;     // Monday of the week last asked for
    QDate m_shown;      // Monday of the week whose entries are held
    int m_asked = 0;    // number of the last load asked for
    int m_answered = 0; // number of the last load answered
    QVector<Horolan::Booking> m_bookings;
    QVector<Horolan::TimeAssignment> m_timeAssignments;
    WeekFigures m_figures;
};

// The time per project as the week and the month show it.
void fillProjectTree(QTreeWidget *tree, const QVector<WeekFigures::Project> &projects);
// What the week and the month show when their entries could not be loaded: no projects, `unknown` for
// every total and `failure` with the reason in the status line.
void showLoadFailure(QTreeWidget *projects, const QList<QLabel *> &totals, const QString &unknown, QLabel *status,
                     const QString &failure, const QString &reason);
