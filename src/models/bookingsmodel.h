#pragma once

#include "horolan.h"

#include <QAbstractListModel>

// The shown day's bookings, in the server's order, as a read-only list with five columns.
class BookingsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    BookingsModel(Horolan &horolan, QObject *parent = nullptr);
    ~BookingsModel() override;

    bool refresh(int userId, const QDate &from, const QDate &to);
    // The lists as the last load found them, shown again while the server cannot be reached.
    void setBookings(const QVector<Horolan::Booking> &entries);
    Horolan::Booking getBooking(const QModelIndex &index) const;
    const QVector<Horolan::Booking> &bookings() const { return m_bookings; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void refreshFinished(bool success, const QString &message);

private slots:
    void getBookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings);

private:
    Horolan &m_horolan;
    QVector<Horolan::Booking> m_bookings;
};
