#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

// The current time as everything that follows the clock sees it. Tests fix it instead of waiting for real
// minutes; a fixed time makes every live MinuteTicker fire at once.
namespace Clock {
QDateTime now();
// A null value gives the real time back.
void setFixed(const QDateTime &now);
} // namespace Clock

// Fires once at the start of every minute of the real clock, and whenever a test moves the clock.
class MinuteTicker : public QObject
{
    Q_OBJECT

public:
    explicit MinuteTicker(QObject *parent = nullptr);
    ~MinuteTicker() override;

signals:
    void minuteChanged();

private:
    void arm();

    QTimer m_timer;
};
