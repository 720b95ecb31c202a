#include "clock.h"

#include <QVector>

namespace {

QDateTime fixedNow;
QVector<MinuteTicker *> tickers;

} // namespace

QDateTime Clock::now()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &now)
{
    fixedNow = now;
    // A copy: a receiver may delete a ticker.
    const QVector<MinuteTicker *> live = tickers;
    for (MinuteTicker *ticker : live) {
        if (tickers.contains(ticker))
            emit ticker->minuteChanged();
    }
}

MinuteTicker::MinuteTicker(QObject *parent) : QObject(parent)
{
    tickers.append(this);
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early, before the minute has turned.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        arm();
        emit minuteChanged();
    });
    arm();
}

MinuteTicker::~MinuteTicker()
{
    tickers.removeAll(this);
}

void MinuteTicker::arm()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int msecsIntoMinute = now.time().second() * 1000 + now.time().msec();
    // A little past the turn, so the minute read on timeout is the new one.
    m_timer.start(60000 - msecsIntoMinute + 20);
}
