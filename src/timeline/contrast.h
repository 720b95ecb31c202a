#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVector>

// Text colours that stay readable (WCAG 2.1 contrast) on the colours a style sheet paints.

// Relative luminance of an opaque colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor &a, const QColor &b);

// The colours of a style-sheet colour value: one for a plain colour, every stop of a q*gradient.
// Empty when the value is not one the function understands.
QVector<QColor> colorStops(const QString &value);
// The value of the first background-color (or background) declaration of a style sheet, or empty.
QString styleSheetBackground(const QString &styleSheet);

// The first candidate that reaches `minimumRatio` against every background colour, otherwise the candidate
// whose worst ratio is the best. Translucent backgrounds count as drawn over `under`. Invalid when there
// are no backgrounds.
QColor readableColor(const QVector<QColor> &candidates, const QVector<QColor> &backgrounds, const QColor &under,
                     double minimumRatio = 4.5);
// The palette's text colour where it reads on `background` (a style-sheet colour value), else black or
// white. Invalid when the value cannot be read: the caller then leaves the text colour alone.
QColor readableTextColor(const QString &background, const QPalette &palette);
// The colour of a break label or, for `error`, of an error label of the timeline on the palette's window
// colour: the palette's text colour, and for errors a dark red on light themes, a light red on dark ones.
QColor timelineLabelColor(const QPalette &palette, bool error);
