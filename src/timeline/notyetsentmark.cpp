/*
 * Covers a timeline strip with a child widget that paints hatching, a dashed border and a caption
 * over it. The two static functions are the way in: they clear the strip's number where it must
 * not show, create the overlay, then rewrite the strip's accessible texts and tooltip. The strip
 * owns the overlay as its parent, and the flag given at construction picks pattern and caption
 * when painting.
 */
#include "notyetsentmark.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

NotYetSentMark *NotYetSentMark::mark(QWidget *strip, bool numbered)
{
    if (!numbered)
        if (auto *number = strip->findChild<QLabel *>(QStringLiteral("labelId")))
            number->clear();
    auto *mark = new NotYetSentMark(strip, false);
    // The wording is appended to the name the strip already has, so that name must be set before
    // this call; markParked replaces the name instead.
    const QString name = strip->accessibleName();
    strip->setAccessibleName(name.isEmpty() ? text() : name + QStringLiteral(", ") + text());
    strip->setToolTip(text());
    return mark;
}

NotYetSentMark *NotYetSentMark::markParked(QWidget *strip, const QString &name, const QString &reason)
{
    if (auto *number = strip->findChild<QLabel *>(QStringLiteral("labelId")))
        number->clear();
    auto *mark = new NotYetSentMark(strip, true);
    strip->setAccessibleName(name);
    strip->setAccessibleDescription(reason);
    strip->setToolTip(parkedText() + QStringLiteral("\n") + reason);
    return mark;
}

QString NotYetSentMark::text()
{
    return tr("Not yet sent");
}

QString NotYetSentMark::parkedText()
{
    return tr("Parked, not sent");
}

NotYetSentMark::NotYetSentMark(QWidget *strip, bool parked) : QWidget(strip), m_parked(parked)
{
    setObjectName(parked ? QStringLiteral("parked") : QStringLiteral("notYetSent"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(strip->rect());
    // No layout manages the overlay, so without this filter it would keep the strip's size from
    // the moment of construction.
    strip->installEventFilter(this);
    raise();
}

bool NotYetSentMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    // The event is passed on, so the strip still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void NotYetSentMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor hatch = palette().color(QPalette::WindowText);
    hatch.setAlpha(110);
    // Crossed for a parked press: told apart from one that merely waits without reading the words.
    painter.fillRect(rect(), QBrush(hatch, m_parked ? Qt::DiagCrossPattern : Qt::BDiagPattern));
    QPen border(hatch, 2, Qt::DashLine);
    painter.setPen(border);
    // The 2 pixel pen straddles the outline, so one pixel of inset keeps both halves inside the
    // widget.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));

    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QString label = m_parked ? parkedText() : text();
    // Measured after the bold font is set; the padding turns a 60 by 14 text into a 72 by 18 box.
    // Only the size is used, as the rectangle's origin belongs to the baseline.
    const QRect box = painter.fontMetrics().boundingRect(label).adjusted(-6, -2, 6, 2);
    // Bottom right: the strip's number stays readable at the top right.
    QRect place(rect().right() - box.width() - 6, rect().bottom() - box.height() - 4, box.width(), box.height());
    painter.fillRect(place, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(place, Qt::AlignCenter, label);
}
