/*
 * Counts the holds on each date and queues callbacks until the last hold on their date is gone.
 */
#include "dayeditgate.h"

#include <QTimer>

DayEditGate::Hold::Hold(DayEditGate &gate, const QDate &date) : m_gate(gate), m_date(date)
{
    ++m_gate.m_holds[m_date];
}

DayEditGate::Hold::~Hold()
{
    m_gate.release(m_date);
}

void DayEditGate::whenFree(const QDate &date, std::function<void()> then)
{
    if (!isEdited(date)) {
        QTimer::singleShot(0, this, std::move(then));
        return;
    }
    m_waiting.append({date, std::move(then)});
}

QString DayEditGate::refusal()
{
    return tr("A dialog is open in the window.");
}

void DayEditGate::release(const QDate &date)
{
    if (--m_holds[date] > 0)
        return;
    // anyEdited() tests for an empty hash, so a zero count must not stay.
    m_holds.remove(date);
    for (int i = 0; i < m_waiting.size();) {
        if (m_waiting.at(i).first == date) {
            QTimer::singleShot(0, this, std::move(m_waiting[i].second));
            // The next entry moves to i, so i stays.
            m_waiting.remove(i);
        } else {
            ++i;
        }
    }
}
