#pragma once

#include <QString>
#include <QVector>

// One entry of the project list: the server's label and the value a time assignment carries.
struct ProjectChoice
{
    QString label;
    QString value;
};

struct ProjectMatch
{
    QString value; // the project found; empty when `error` says why none
    QString error;
};

// Finds the project `query` names: a label or value equal to it (ignoring case), else the only one whose
// label or value begins with it. An unknown or ambiguous query gives an error naming the candidates.
ProjectMatch matchProject(const QString &query, const QVector<ProjectChoice> &choices);

// "Label (value)", as the project box shows a project.
QString projectDisplayName(const ProjectChoice &choice);
