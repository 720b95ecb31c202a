#pragma once

#include "horolan.h"

#include <QAbstractListModel>

// The shown day's time assignments, in the server's order, as a read-only list with seven columns.
class TimeAssignmentsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    TimeAssignmentsModel(Horolan &horolan, QObject *parent = nullptr);
    ~TimeAssignmentsModel() override;

    bool refresh(int userId, const QDate &from, const QDate &to);
    // The lists as the last load found them, shown again while the server cannot be reached.
    void setTimeAssignments(const QVector<Horolan::TimeAssignment> &entries);
    Horolan::TimeAssignment getTimeAssignment(const QModelIndex &index) const;
    const QVector<Horolan::TimeAssignment> &timeAssignments() const { return m_timeAssignments; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void refreshFinished(bool success, const QString &message);

private slots:
    void getTimeAssignmentsFinished(bool success, const QString &message,
                                    const QVector<Horolan::TimeAssignment> &timeAssignments);

private:
    Horolan &m_horolan;
    QVector<Horolan::TimeAssignment> m_timeAssignments;
};
