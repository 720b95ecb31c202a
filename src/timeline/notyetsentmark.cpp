/*
 * Overlays a strip with hatching, a dashed border and a small text box. The mark is a child of the
 * strip, which therefore owns it, and it watches the strip's resize events to keep covering it.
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
    auto *mark = new NotYetSentMark(strip);
    const QString name = strip->accessibleName();
    // The text is appended to the current name, so the strip must be named before it is marked; a
    // name set later would drop the addition.
    strip->setAccessibleName(name.isEmpty() ? text() : name + QStringLiteral(", ") + text());
    strip->setToolTip(text());
    return mark;
}

QString NotYetSentMark::text()
{
    return tr("Not yet sent");
}

NotYetSentMark::NotYetSentMark(QWidget *strip) : QWidget(strip)
{
    setObjectName(QStringLiteral("notYetSent"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(strip->rect());
    // A child widget does not follow its parent's size by itself; eventFilter does that through
    // this registration.
    strip->installEventFilter(this);
    raise();
}

bool NotYetSentMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void NotYetSentMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor hatch = palette().color(QPalette::WindowText);
    hatch.setAlpha(110);
    painter.fillRect(rect(), QBrush(hatch, Qt::BDiagPattern));
    QPen border(hatch, 2, Qt::DashLine);
    painter.setPen(border);
    // The inset of one pixel keeps the two-pixel pen inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));

    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QString label = text();
    const QRect box = painter.fontMetrics().boundingRect(label).adjusted(-6, -2, 6, 2);
    // Bottom right: the strip's number stays readable at the top right.
    QRect place(rect().right() - box.width() - 6, rect().bottom() - box.height() - 4, box.width(), box.height());
    // Filled after the hatching, so that the lines do not run through the text.
    painter.fillRect(place, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(place, Qt::AlignCenter, label);
}
