/*
 * Reads colours out of style-sheet text and picks a text colour that stands out against them.
 * colorStops turns a plain colour or a gradient into a list of colours, and readableColor measures
 * each candidate against that whole list by contrastRatio. Text that cannot be read gives an empty
 * list, which in turn gives an invalid QColor, so callers must check isValid() before using a
 * result.
 */
#include "contrast.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Undoes the sRGB curve for a channel from 0 to 1, since luminance is a weighted sum of linear
// light.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Blends a translucent colour into an opaque one, as contrast needs the colour that is seen: black
// at half alpha over white becomes mid grey. The alpha of `under` is ignored.
QColor over(const QColor &color, const QColor &under)
{
    if (color.alpha() == 255)
        return color;
    const double a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + under.redF() * (1 - a), color.greenF() * a + under.greenF() * (1 - a),
                            color.blueF() * a + under.blueF() * (1 - a));
}

// Splits at the commas that are not inside parentheses.
QStringList topLevelParts(const QString &text)
{
    QStringList parts;
    // The depth keeps a colour such as rgba(1, 2, 3, 4) within a gradient stop in one piece.
    int depth = 0, start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << text.mid(start).trimmed();
    return parts;
}

// A number of a functional colour: a percentage counts of `full`.
bool component(const QString &text, double full, double *value)
{
    bool ok = false;
    if (text.endsWith(QLatin1Char('%')))
        *value = text.chopped(1).trimmed().toDouble(&ok) * full / 100;
    else
        *value = text.toDouble(&ok);
    // Out-of-range numbers are rejected, not clamped. For a `full` of 255, 50% gives 127.5 and 300
    // fails.
    return ok && *value >= 0 && *value <= full;
}

// rgb(), rgba(), hsv(), hsva(), hsl() and hsla() as the style-sheet engine reads them.
QColor functionalColor(const QString &name, const QString &arguments)
{
    const QStringList parts = topLevelParts(arguments);
    const bool withAlpha = name.endsWith(QLatin1Char('a'));
    if (parts.size() != (withAlpha ? 4 : 3))
        return {};
    const bool hue = !name.startsWith(QLatin1String("rgb"));
    // Alpha starts opaque and stays so for the forms with three parts.
    double v[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        // A hue ends at 359, the highest QColor takes, and its percentages count of that; the
        // other parts end at 255.
        if (!component(parts.at(i), hue && i == 0 ? 359 : 255, &v[i]))
            return {};
    }
    const int r = qRound(v[0]), g = qRound(v[1]), b = qRound(v[2]), a = qRound(v[3]);
    if (name.startsWith(QLatin1String("rgb")))
        return QColor(r, g, b, a);
    if (name.startsWith(QLatin1String("hsv")))
        return QColor::fromHsv(r, g, b, a).toRgb();
    return QColor::fromHsl(r, g, b, a).toRgb();
}

QColor plainColor(const QString &text)
{
    static const QRegularExpression functional(QStringLiteral("^(rgba?|hsva?|hsla?)\\s*\\((.*)\\)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = functional.match(text);
    if (match.hasMatch())
        return functionalColor(match.captured(1).toLower(), match.captured(2));
    // Names and #RGB, #RRGGBB, #AARRGGBB; the style-sheet engine knows no others.
    if (!QColor::isValidColor(text))
        return {};
    return QColor(text);
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal luminance to 21 for black and white (1.05 / 0.05).
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QVector<QColor> colorStops(const QString &value)
{
    static const QRegularExpression gradient(QStringLiteral("^q(linear|radial|conical)gradient\\s*\\((.*)\\)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stop(QStringLiteral("^stop\\s*:\\s*[0-9.]+\\s+(.+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = value.trimmed();
    const QRegularExpressionMatch gradientMatch = gradient.match(text);
    if (!gradientMatch.hasMatch()) {
        const QColor color = plainColor(text);
        return color.isValid() ? QVector<QColor>{color} : QVector<QColor>{};
    }
    QVector<QColor> stops;
    for (const QString &part : topLevelParts(gradientMatch.captured(2))) {
        // Parts that are not stops, such as coordinates or the spread, are passed over.
        const QRegularExpressionMatch stopMatch = stop.match(part);
        if (!stopMatch.hasMatch())
            continue;
        const QColor color = plainColor(stopMatch.captured(1).trimmed());
        // One unreadable stop drops the whole gradient: a colour chosen from the rest might be
        // illegible over that stop.
        if (!color.isValid())
            return {};
        stops << color;
    }
    return stops;
}

QString styleSheetBackground(const QString &styleSheet)
{
    static const QRegularExpression declaration(QStringLiteral("background(?:-color)?\\s*:\\s*([^;}]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Takes the first declaration up to the next semicolon or brace; without one the capture, and
    // so the result, is empty.
    return declaration.match(styleSheet).captured(1).trimmed();
}

// The order of `candidates` is a preference: the first whose worst contrast reaches `minimumRatio`
// wins, even if a later one has more. If none does, the one with the highest worst contrast is
// taken. With worst ratios of 3 and 4 and a minimum of 4.5, the second is returned.
QColor readableColor(const QVector<QColor> &candidates, const QVector<QColor> &backgrounds, const QColor &under,
                     double minimumRatio)
{
    // Without this, `worst` would stay at 21 and the first candidate would pass unmeasured.
    if (backgrounds.isEmpty())
        return {};
    QColor best;
    double bestWorst = 0;
    for (const QColor &candidate : candidates) {
        // 21 is the highest possible ratio, so any measured one can only lower it.
        double worst = 21;
        for (const QColor &background : backgrounds)
            worst = qMin(worst, contrastRatio(candidate, over(background, under)));
        if (worst >= minimumRatio)
            return candidate;
        if (worst > bestWorst) {
            bestWorst = worst;
            best = candidate;
        }
    }
    return best;
}

QColor readableTextColor(const QString &background, const QPalette &palette)
{
    // The palette's own text colour comes first, so black or white steps in only where it is too
    // faint. Translucent backgrounds are judged over the window colour.
    return readableColor({palette.color(QPalette::WindowText), QColor(Qt::black), QColor(Qt::white)},
                         colorStops(background), palette.color(QPalette::Window));
}

QColor timelineLabelColor(const QPalette &palette, bool error)
{
    const QColor window = palette.color(QPalette::Window), text = palette.color(QPalette::WindowText);
    // The dark red suits light windows, with about 7.3 to 1 on white, and the light red dark ones;
    // the normal text colour is the last resort.
    const QVector<QColor> candidates = error ? QVector<QColor>{QColor(0xb0, 0x00, 0x20), QColor(0xff, 0x8a, 0x80), text}
                                             : QVector<QColor>{text, QColor(Qt::black), QColor(Qt::white)};
    return readableColor(candidates, {window}, window);
}
