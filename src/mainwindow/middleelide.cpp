/*
 * Takes over the painting of a combo box that is not editable, through an event filter, and draws
 * its current text shortened in the middle. Painting and the text query share one style option, so
 * the width measured is that of the box as drawn. The box is also the filter's parent, so both go
 * together.
 */
#include "middleelide.h"

#include <QComboBox>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

QStyleOptionComboBox optionFor(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    option.currentIcon = box->itemIcon(box->currentIndex());
    option.iconSize = box->iconSize();
    if (box->hasFocus() && !option.editable)
        option.state |= QStyle::State_Selected;
    option.subControls = QStyle::SC_All;
    return option;
}

} // namespace

MiddleElide::MiddleElide(QComboBox *box) : QObject(box), m_box(box)
{
    box->installEventFilter(this);
    connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
}

// The style decides how much room frame and arrow leave, so the text is fitted to the edit field's
// width, not the box's.
QString MiddleElide::shownText(const QComboBox *box)
{
    const QStyleOptionComboBox option = optionFor(box);
    const int width =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    return box->fontMetrics().elidedText(box->currentText(), Qt::ElideMiddle, width);
}

bool MiddleElide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::Paint || m_box->isEditable())
        return false;
    // What QComboBox::paintEvent draws, with the shortened text.
    QStylePainter painter(m_box);
    painter.setPen(m_box->palette().color(QPalette::Text));
    QStyleOptionComboBox option = optionFor(m_box);
    // Frame and arrow come first, as the label is painted on top of them.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText(m_box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    // Consuming the event keeps the box's own paintEvent from drawing the full text over this.
    return true;
}
