/*
 * Holds a list of bookings for the views and fills it from the server or from entries handed in.
 * refresh starts a request, empties the list and listens for one answer; getBookingsFinished stops
 * listening, stores the rows and reports the outcome. setBookings replaces the rows directly,
 * without a request or a signal of completion.
 */
#include "bookingsmodel.h"

#include "accessibletext.h"

BookingsModel::BookingsModel(Horolan &horolan, QObject *parent) : QAbstractListModel(parent), m_horolan(horolan) {}

BookingsModel::~BookingsModel() = default;

bool BookingsModel::refresh(int userId, const QDate &from, const QDate &to)
{
    // If the request cannot be started, the old rows stay and no refreshFinished follows, so the
    // caller has to check the result.
    if (!m_horolan.doGetBookings(userId, from, to))
        return false;

    beginResetModel();
    m_bookings.clear();
    endResetModel();

    // Connected only while an answer is awaited, so results that arrive at other times do not
    // replace the rows. This relies on the answer coming after doGetBookings has returned.
    connect(&m_horolan, &Horolan::getBookingsFinished, this, &BookingsModel::getBookingsFinished);
    return true;
}

Horolan::Booking BookingsModel::getBooking(const QModelIndex &index) const
{
    // With three rows, row 3 is already outside; the caller then gets a default booking.
    if (!index.isValid() || index.row() >= m_bookings.size())
        return Horolan::Booking();
    return m_bookings.at(index.row());
}

int BookingsModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return m_bookings.size();
}

int BookingsModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 5;
}

QVariant BookingsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::AccessibleTextRole)
        return accessibleText(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Views only ask for stored rows, but a stale index must not read past the list.
    if (index.row() < 0 || index.row() >= m_bookings.size())
        return QVariant();

    const Horolan::Booking &booking = m_bookings.at(index.row());
    // The column numbers here, in headerData and in columnCount belong together and have to change
    // together.
    switch (index.column()) {
    case 0:
        return booking.id;
    case 1:
        return booking.time;
    case 2:
        return booking.timespan;
    case 3:
        return booking.type;
    case 4:
        return booking.text;
    }
    return QVariant();
}

QVariant BookingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();

    switch (section) {
    case 0:
        return tr("ID");
    case 1:
        return tr("Time");
    case 2:
        return tr("Timespan");
    case 3:
        return tr("Type");
    case 4:
        return tr("Text");
    }
    return QVariant();
}

void BookingsModel::getBookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings)
{
    // Disconnected before refreshFinished is sent: a receiver may call refresh again at once, and
    // a later disconnect would cut that new connection.
    disconnect(&m_horolan, &Horolan::getBookingsFinished, this, &BookingsModel::getBookingsFinished);

    // After a failure the list stays as it is, which is empty if refresh cleared it.
    if (success) {
        beginResetModel();
        m_bookings = bookings;
        endResetModel();
    }

    emit refreshFinished(success, message);
}

void BookingsModel::setBookings(const QVector<Horolan::Booking> &entries)
{
    beginResetModel();
    m_bookings = entries;
    endResetModel();
}
