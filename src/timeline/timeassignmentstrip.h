#pragma once

#include <QFrame>
#include <QTime>

class HorolanSettings;
namespace Ui {
class TimeAssignmentStrip;
}

// One time assignment in the timeline: duration (or "Open"), project, number and the three texts.
class TimeAssignmentStrip : public QFrame
{
    Q_OBJECT

public:
    TimeAssignmentStrip(int id, const QTime &timespan, const QString &project, const QString &subproject,
                        const QString &workpackage, const QString &text, const HorolanSettings &settings,
                        QWidget *parent = nullptr);
    ~TimeAssignmentStrip() override;

private:
    Ui::TimeAssignmentStrip *ui;
};
