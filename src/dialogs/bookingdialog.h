#pragma once

#include "horolan.h"

#include <QDialog>
#include <QTime>

#include <optional>

namespace Ui {
class BookingDialog;
}

// Time, timespan, type and text of one booking; checks nothing.
class BookingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BookingDialog(QWidget *parent = nullptr);
    ~BookingDialog() override;

    QTime time() const;
    void setTime(const QTime &time);
    // Being a QTime, it stays below 24 hours.
    QTime timespan() const;
    void setTimespan(const QTime &timespan);
    QString type() const;
    void setType(const QString &type);
    QString text() const;
    void setText(const QString &text);

    // Fills the fields from `booking` and remembers it as it was opened: the edit is written only while
    // the server still holds exactly this entry.
    void setBooking(const Horolan::Booking &booking);
    // Unset for a new booking.
    const std::optional<Horolan::Booking> &opened() const { return m_opened; }

private:
    Ui::BookingDialog *ui;
    std::optional<Horolan::Booking> m_opened;
};
