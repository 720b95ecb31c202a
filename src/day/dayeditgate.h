#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVector>

#include <functional>

// The days an open edit dialog works on. A press for such a day would change what the dialog shows
// underneath it: it waits until the dialog is closed, or is refused with `refusal()`.
class DayEditGate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Marks `date` as edited for as long as it lives.
    class Hold
    {
    public:
        Hold(DayEditGate &gate, const QDate &date);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        DayEditGate &m_gate;
        QDate m_date;
    };

    bool isEdited(const QDate &date) const { return m_holds.value(date) > 0; }
    bool anyEdited() const { return !m_holds.isEmpty(); }
    // Runs `then` once no dialog edits `date` any more: queued, after the dialog's own closing work.
    void whenFree(const QDate &date, std::function<void()> then);

    static QString refusal();

private:
    void release(const QDate &date);

    QHash<QDate, int> m_holds;
    QVector<QPair<QDate, std::function<void()>>> m_waiting;
};
