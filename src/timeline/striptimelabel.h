#pragma once

#include <QCoreApplication>
#include <QLabel>

// Every strip's time label is as wide as the widest text a strip can show there ("Open" or a time), so the
// texts beside it line up down the whole timeline.
inline void alignStripTimeLabel(QLabel *label)
{
    const QString shown = label->text();
    int width = 0;
    for (const QString &sample :
         {QStringLiteral("00:00"), QCoreApplication::translate("TimeAssignmentStrip", "Open")}) {
        label->setText(sample);
        width = qMax(width, label->sizeHint().width());
    }
    label->setText(shown);
    label->setMinimumWidth(width);
}
