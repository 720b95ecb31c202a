#include "daybardelegate.h"

#include "contrast.h"
#include "daybar.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

DayBarColours dayBarColours(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    // Blue for the booked time, green beyond the target, orange for a shortfall, each in a dark and a light
    // shade for light and dark backgrounds: apart for the common colour blindnesses too, and the shapes
    // carry the sign anyway.
    const auto pick = [&base](const QColor &onLight, const QColor &onDark) {
        return readableColor({onLight, onDark, QColor(Qt::black), QColor(Qt::white)}, {base}, base, 3.0);
    };
    DayBarColours colours;
    colours.booked = pick(QColor(0x1f, 0x5f, 0xb0), QColor(0x6c, 0xa6, 0xe8));
    colours.over = pick(QColor(0x1b, 0x73, 0x30), QColor(0x6f, 0xd0, 0x80));
    colours.shortfall = pick(QColor(0xa8, 0x48, 0x00), QColor(0xf5, 0xa6, 0x5b));
    colours.target = palette.color(QPalette::Text);
    return colours;
}

void DayBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row's background, selection and focus as for any cell, without the text.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const auto bar = index.data(Qt::UserRole).value<DayBar>();
    // On a selected row the bar stands on the highlight: its colours are chosen against that.
    QPalette palette = cell.palette;
    if (cell.state & QStyle::State_Selected) {
        palette.setColor(QPalette::Base, palette.color(QPalette::Highlight));
        palette.setColor(QPalette::Text, palette.color(QPalette::HighlightedText));
    }
    const DayBarColours colours = dayBarColours(palette);
    const int margin = std::max(2, cell.fontMetrics.height() / 5);
    const QRectF area = QRectF(cell.rect).adjusted(margin, margin, -margin, -margin);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double height = std::min(area.height(), cell.fontMetrics.height() * 0.7);
    const QRectF track(area.left(), area.center().y() - height / 2, area.width(), height);
    const double line = std::max(1.0, height / 8); // in logical pixels: as thick at 2x
    const auto at = [&track](double share) { return track.left() + share * track.width(); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double bookedEnd = at(bar.booked);
    const double targetEnd = at(bar.target);
    if (bar.sign != DayBar::Sign::Unknown) {
        painter->fillRect(QRectF(track.left(), track.top(), std::min(bookedEnd, targetEnd) - track.left(), height),
                          colours.booked);
    }
    if (bar.sign == DayBar::Sign::Over) {
        // Beyond the target: an outlined part hatched with diagonal lines.
        const QRectF over(targetEnd, track.top(), bookedEnd - targetEnd, height);
        painter->setPen(QPen(colours.over, line));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(over.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        QPainterPath hatch;
        for (double x = over.left() - height; x < over.right(); x += height / 2) {
            hatch.moveTo(x, over.bottom());
            hatch.lineTo(x + height, over.top());
        }
        painter->setClipRect(over);
        painter->drawPath(hatch);
        painter->setClipping(false);
    } else if (bar.sign == DayBar::Sign::Short) {
        // Up to the target: a hollow, dashed outline.
        const QRectF gap(bookedEnd, track.top(), targetEnd - bookedEnd, height);
        QPen pen(colours.shortfall, line, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(gap.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }
    if (bar.target > 0) {
        // The target: a mark across the whole cell, reaching beyond the bar.
        painter->setPen(QPen(colours.target, line * 1.5));
        painter->drawLine(QPointF(targetEnd, area.top()), QPointF(targetEnd, area.bottom()));
    }
    painter->restore();
}

QSize DayBarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Wide enough to tell minutes apart on a full day, whatever the figures' text is.
    size.setWidth(option.fontMetrics.averageCharWidth() * 16);
    return size;
}
