/*
 * Gives out access keys greedily in list order: an earlier label wins a contested letter, and one
 * set of lower-case letters is shared by the whole call.
 */
#include "accesskeys.h"

#include <QSet>

namespace {

// Where the key goes in `label`, or -1: word starts first, then any letter.
int keyPosition(const QString &label, const QSet<QChar> &taken)
{
    // After "File" has taken f, "Find" has no free word start, so the second pass returns 1 and
    // the result is "F&ind".
    for (const bool wordStartsOnly : {true, false}) {
        for (int i = 0; i < label.size(); ++i) {
            const QChar c = label.at(i);
            if (!c.isLetter() || taken.contains(c.toLower()))
                continue;
            if (wordStartsOnly && i > 0 && label.at(i - 1).isLetterOrNumber())
                continue;
            return i;
        }
    }
    return -1;
}

} // namespace

QStringList withAccessKeys(const QStringList &labels)
{
    QSet<QChar> taken;
    QStringList result;
    for (const QString &label : labels) {
        const int position = keyPosition(label, taken);
        QString marked;
        for (int i = 0; i < label.size(); ++i) {
            if (i == position)
                marked += QLatin1Char('&');
            marked += label.at(i) == QLatin1Char('&') ? QStringLiteral("&&") : QString(label.at(i));
        }
        // Stored in lower case because keyPosition looks letters up that way.
        if (position >= 0)
            taken.insert(label.at(position).toLower());
        result << marked;
    }
    return result;
}
