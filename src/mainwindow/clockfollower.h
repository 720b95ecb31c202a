#pragma once

#include <QObject>

class MinuteTicker;
class QDateEdit;
class QTimeEdit;

// The entry line's time field shows the current minute on today, in every state, until the user sets a
// time of their own; never while they are typing in it. A reload of the day lets it follow again.
class ClockFollower : public QObject
{
    Q_OBJECT

public:
    ClockFollower(QTimeEdit *time, QDateEdit *date, QObject *parent);

    // A reload of the shown day begins: the field keeps still until the day is checked.
    void pause();
    // The shown day was checked: on today the field follows again, whatever the user set before.
    void resume();

    bool isFollowing() const { return m_following; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QTimeEdit *m_time;
    QDateEdit *m_date;
    MinuteTicker *m_ticker = nullptr;
    bool m_following = false;
    bool m_settingTime = false;
    // Text typed since the field took the focus.
    bool m_typed = false;
};
