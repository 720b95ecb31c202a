#pragma once

#include <QFrame>
#include <QTime>

class HorolanSettings;
namespace Ui {
class BookingStrip;
}

// One booking in the timeline: time, START/END/UNKNOWN and the number, on the configured colour.
class BookingStrip : public QFrame
{
    Q_OBJECT

public:
    BookingStrip(int id, const QTime &time, const QString &type, const HorolanSettings &settings,
                 QWidget *parent = nullptr);
    ~BookingStrip() override;

private:
    Ui::BookingStrip *ui;
};
