#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QPalette;

// The colours of a day's bar. Each stands out from the list's background by at least 3:1 (WCAG's
// contrast for graphics) in a light and in a dark palette; the shapes tell the sign apart without them.
struct DayBarColours
{
    QColor booked;    // the booked time up to the target
    QColor over;      // beyond the target, hatched
    QColor shortfall; // the hollow gap up to the target
    QColor target;    // the target's mark
};
DayBarColours dayBarColours(const QPalette &palette);

// Paints a DayBar (the item's Qt::UserRole) in the days list instead of text; the cell's text, which a
// screen reader reads, stays the figures the other columns show.
class DayBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
