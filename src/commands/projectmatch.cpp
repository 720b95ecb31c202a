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

// One form for what a keyboard, a shell or the server may write differently: composed characters (a
// decomposed "ü" is the same letter) and any run of blanks or line breaks as one space.
QString comparable(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).simplified();
}

} // namespace

QString projectDisplayName(const ProjectChoice &choice)
{
    if (choice.label.isEmpty())
        return choice.value;
    return choice.label.simplified() + QStringLiteral(" (") + choice.value + QLatin1Char(')');
}

ProjectMatch matchProject(const QString &query, const QVector<ProjectChoice> &choices)
{
    const QString wanted = comparable(query);
    const QVector<ProjectChoice> projects = distinctValues(choices);
    QVector<ProjectChoice> exact;
    QVector<ProjectChoice> prefixed;
    for (const ProjectChoice &choice : choices) {
        if (wanted.isEmpty())
            break;
        const QString label = comparable(choice.label);
        const QString value = comparable(choice.value);
        // The candidates of an ambiguous query are listed by their display name: that text names one.
        if (label.compare(wanted, Qt::CaseInsensitive) == 0 || value.compare(wanted, Qt::CaseInsensitive) == 0 ||
            comparable(projectDisplayName(choice)).compare(wanted, Qt::CaseInsensitive) == 0)
            exact.append(choice);
        else if (label.startsWith(wanted, Qt::CaseInsensitive) || value.startsWith(wanted, Qt::CaseInsensitive))
            prefixed.append(choice);
    }
    // A full name wins over longer names it begins, as long as it names one project.
    const QVector<ProjectChoice> found = distinctValues(exact.isEmpty() ? prefixed : exact);
    if (!wanted.isEmpty() && found.size() == 1)
        return {found.constFirst().value, QString()};
    if (found.size() > 1)
        return {QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "The project \"%1\" is ambiguous: %2."))
                               .arg(wanted, names(found))};
    if (projects.isEmpty())
        return {QString(),
                trCommands(QT_TRANSLATE_NOOP("Commands", "Unknown project \"%1\": the project list is empty."))
                    .arg(wanted)};
    return {QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "Unknown project \"%1\". Projects: %2."))
                           .arg(wanted, names(projects))};
}
