#pragma once

#include "contrast.h"

#include <QLabel>

// Gives the strip's labels a text colour that reads on the strip's background (a label with a background of
// its own, the time label, on that one). A background that cannot be read leaves the label as it is.
inline void colourStripTexts(QWidget *strip, const QString &background)
{
    const QPalette palette = strip->palette();
    const QColor onStrip = readableTextColor(background, palette);
    for (QLabel *label : strip->findChildren<QLabel *>()) {
        const QString own = styleSheetBackground(label->styleSheet());
        const QColor color = own.isEmpty() ? onStrip : readableTextColor(own, palette);
        if (color.isValid())
            label->setStyleSheet(label->styleSheet() + QStringLiteral(" QLabel { color: %1; }").arg(color.name()));
    }
}
