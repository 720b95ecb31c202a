/*
 * Keeps a list of time assignments and offers it to the views as a table with seven columns. A
 * load runs through refresh, which clears the rows and connects to the client, and ends in
 * getTimeAssignmentsFinished, which disconnects, stores the rows and passes the outcome on.
 * setTimeAssignments puts in rows from elsewhere and leaves a running load untouched, so an answer
 * that arrives later replaces them.
 */
#include "timeassignmentsmodel.h"

#include "accessibletext.h"

TimeAssignmentsModel::TimeAssignmentsModel(Horolan &horolan, QObject *parent)
    : QAbstractListModel(parent), m_horolan(horolan)
{
}

TimeAssignmentsModel::~TimeAssignmentsModel() = default;

bool TimeAssignmentsModel::refresh(int userId, const QDate &from, const QDate &to)
{
    // A refused request leaves rows and connection as they were, and false is the caller's only
    // notice of it.
    if (!m_horolan.doGetTimeAssignments(userId, from, to))
        return false;

    // The old rows go as soon as the request has started, so the list is empty until the answer
    // comes.
    beginResetModel();
    m_timeAssignments.clear();
    endResetModel();

    // Each successful start adds a connection, which the answer removes again. Without that
    // removal, a second load would run the slot twice for one answer.
    connect(&m_horolan, &Horolan::getTimeAssignmentsFinished, this, &TimeAssignmentsModel::getTimeAssignmentsFinished);
    return true;
}

Horolan::TimeAssignment TimeAssignmentsModel::getTimeAssignment(const QModelIndex &index) const
{
    // A row past the end, such as one kept from before a reset, gives a default entry instead of
    // reading outside the list.
    if (!index.isValid() || index.row() >= m_timeAssignments.size())
        return Horolan::TimeAssignment();
    return m_timeAssignments.at(index.row());
}

int TimeAssignmentsModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return m_timeAssignments.size();
}

int TimeAssignmentsModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 7;
}

QVariant TimeAssignmentsModel::data(const QModelIndex &index, int role) const
{
    // Asks this same method for the display value and formats that, so the spoken text follows the
    // column shown.
    if (role == Qt::AccessibleTextRole)
        return accessibleText(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Views only ask for stored rows, but a stale index must not read past the list.
    if (index.row() < 0 || index.row() >= m_timeAssignments.size())
        return QVariant();

    const Horolan::TimeAssignment &timeAssignment = m_timeAssignments.at(index.row());
    // A new column needs a case here and in headerData as well as a higher columnCount, or the
    // views will not show it.
    switch (index.column()) {
    case 0:
        return timeAssignment.id;
    case 1:
        return timeAssignment.time;
    case 2:
        return timeAssignment.timespan;
    case 3:
        return timeAssignment.project;
    case 4:
        return timeAssignment.subproject;
    case 5:
        return timeAssignment.workpackage;
    case 6:
        return timeAssignment.text;
    }
    return QVariant();
}

QVariant TimeAssignmentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get no text from this model.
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
        return tr("Project");
    case 4:
        return tr("Subproject");
    case 5:
        return tr("Workpackage");
    case 6:
        return tr("Text");
    }
    return QVariant();
}

void TimeAssignmentsModel::getTimeAssignmentsFinished(bool success, const QString &message,
                                                      const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    // This has to come before the signal below, whose receiver may start the next load and connect
    // anew.
    disconnect(&m_horolan, &Horolan::getTimeAssignmentsFinished, this,
               &TimeAssignmentsModel::getTimeAssignmentsFinished);

    // On failure no rows are stored, but the signal is still sent, so the receiver learns of the
    // end of the load either way.
    if (success) {
        beginResetModel();
        m_timeAssignments = timeAssignments;
        endResetModel();
    }

    emit refreshFinished(success, message);
}

void TimeAssignmentsModel::setTimeAssignments(const QVector<Horolan::TimeAssignment> &entries)
{
    // The reset tells the views to drop their indexes and read everything again, which allows a
    // list of a different length.
    beginResetModel();
    m_timeAssignments = entries;
    endResetModel();
}
