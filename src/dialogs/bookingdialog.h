/*
 * The form's widgets are the only storage: a getter returns what the field holds at that moment,
 * and a setter overwrites what the user entered.
 */
#pragma once

#include <QDialog>
#include <QTime>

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

private:
    Ui::BookingDialog *ui;
};
