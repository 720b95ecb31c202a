#pragma once

#include <QStyledItemDelegate>

// Draws each value of the day's lists as listText() gives it, which is also what a screen reader reads
// from the models: the ids as plain digits, where the standard delegate groups them like quantities. The
// models keep the numbers, so that a sort by them stays numeric.
class ListTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
