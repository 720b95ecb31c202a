/*
 * Resolves a typed query to one project value or to an error text for the user. matchProject()
 * gathers exact and prefix matches over labels and values, merges entries that share a value and
 * accepts the result only if one project remains.
 */
#include "projectmatch.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString trCommands(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

// A value listed twice (under two labels) is one project.
QVector<ProjectChoice> distinctValues(const QVector<ProjectChoice> &choices)
{
    QVector<ProjectChoice> result;
    for (const ProjectChoice &choice : choices) {
        // The first entry of a value is kept, so its label is the one an error shows.
        const bool seen = std::any_of(result.cbegin(), result.cend(),
                                      [&](const ProjectChoice &known) { return known.value == choice.value; });
        if (!seen)
            result.append(choice);
    }
    return result;
}

QString names(const QVector<ProjectChoice> &choices)
{
    QStringList list;
    for (const ProjectChoice &choice : choices)
        list.append(projectDisplayName(choice));
    return list.join(QStringLiteral(", "));
}

} // namespace

QString projectDisplayName(const ProjectChoice &choice)
{
    if (choice.label.isEmpty())
        return choice.value;
    return choice.label + QStringLiteral(" (") + choice.value + QLatin1Char(')');
}

ProjectMatch matchProject(const QString &query, const QVector<ProjectChoice> &choices)
{
    const QString wanted = query.trimmed();
    const QVector<ProjectChoice> projects = distinctValues(choices);
    QVector<ProjectChoice> exact;
    QVector<ProjectChoice> prefixed;
    // Runs over the full list, not `projects`, so that a project is also found by its second
    // label.
    for (const ProjectChoice &choice : choices) {
        // Every text begins with the empty one, so a blank query would otherwise match each
        // project.
        if (wanted.isEmpty())
            break;
        if (choice.label.compare(wanted, Qt::CaseInsensitive) == 0 ||
            choice.value.compare(wanted, Qt::CaseInsensitive) == 0)
            exact.append(choice);
        else if (choice.label.startsWith(wanted, Qt::CaseInsensitive) ||
                 choice.value.startsWith(wanted, Qt::CaseInsensitive))
            prefixed.append(choice);
    }
    // A full name wins over longer names it begins, as long as it names one project.
    const QVector<ProjectChoice> found = distinctValues(exact.isEmpty() ? prefixed : exact);
    // With Alpha (10) and Alpha Two (20), "alpha" is exact for 10 and wins, while "al" begins both
    // and is ambiguous.
    if (!wanted.isEmpty() && found.size() == 1)
        return {found.constFirst().value, QString()};
    if (found.size() > 1)
        return {QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "The project \"%1\" is ambiguous: %2."))
                               .arg(wanted, names(found))};
    if (projects.isEmpty())
        return {QString(),
                trCommands(QT_TRANSLATE_NOOP("Commands", "Unknown project \"%1\": the project list is empty."))
                    .arg(wanted)};
    // Both texts go into one arg() call, so a "%2" typed in the query is not replaced by the list.
    return {QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "Unknown project \"%1\". Projects: %2."))
                           .arg(wanted, names(projects))};
}
