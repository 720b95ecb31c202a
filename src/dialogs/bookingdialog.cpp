/*
 * Shows one booking in editable fields and reads the values back from the widgets, so the getters
 * return the user's current input.
 */
#include "bookingdialog.h"
#include "ui_bookingdialog.h"

#include "editablebox.h"

BookingDialog::BookingDialog(QWidget *parent) : QDialog(parent), ui(new Ui::BookingDialog)
{
    ui->setupUi(this);
    // Must follow setupUi, which creates the box and the label whose text names it.
    setUpEditableBox(ui->comboBoxType, ui->labelType->text());
}

BookingDialog::~BookingDialog()
{
    delete ui;
}

QTime BookingDialog::time() const
{
    return ui->timeEditTime->time();
}

void BookingDialog::setTime(const QTime &time)
{
    ui->timeEditTime->setTime(time);
}

QTime BookingDialog::timespan() const
{
    return ui->timeEditTimespan->time();
}

void BookingDialog::setTimespan(const QTime &timespan)
{
    ui->timeEditTimespan->setTime(timespan);
}

QString BookingDialog::type() const
{
    return ui->comboBoxType->currentText();
}

void BookingDialog::setType(const QString &type)
{
    ui->comboBoxType->setEditText(type);
}

QString BookingDialog::text() const
{
    return ui->lineEditText->text();
}

void BookingDialog::setText(const QString &text)
{
    ui->lineEditText->setText(text);
}

void BookingDialog::setBooking(const Horolan::Booking &booking)
{
    setTime(booking.time);
    setTimespan(booking.timespan);
    setType(booking.type);
    setText(booking.text);
    // Later edits in the fields leave this copy alone, so it still holds the values to compare
    // with the server's.
    m_opened = booking;
}
