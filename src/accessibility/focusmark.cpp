/*
 * Draws a frame over a focused control whose type is not listed as showing its own focus. Each
 * application focus change releases marks that no longer apply, then the control's window gets or
 * reuses one mark, which follows the control through an event filter. A window keeps its mark as a
 * hidden child between uses.
 */
#include "focusmark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>

namespace {

class FocusMark : public QWidget
{
    Q_OBJECT

public:
    explicit FocusMark(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("focusMark"));
        // Clicks must reach the control beneath the mark.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow(QWidget *widget)
    {
        // The old control's filter goes first, so the mark reacts to one control at a time; null
        // just hides it.
        if (m_widget)
            m_widget->removeEventFilter(this);
        m_widget = widget;
        if (widget)
            widget->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                    event->type() == QEvent::Show || event->type() == QEvent::Hide))
            place();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // The 2-wide pen straddles its path, so the inset of 1 keeps the whole stroke inside: at
        // 100 by 20 the path runs from 1,1 to 99,19.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    void place()
    {
        if (!m_widget || !m_widget->isVisible()) {
            hide();
            return;
        }
        // Within the control itself, so that nothing beside it is covered. A widget inside a scroll area
        // is clipped to what shows of it.
        QRect shown = m_widget->visibleRegion().boundingRect();
        if (shown.isEmpty())
            shown = m_widget->rect();
        // mapTo needs an ancestor of the control, which holds because the mark's parent is the
        // control's own window.
        setGeometry(QRect(m_widget->mapTo(parentWidget(), shown.topLeft()), shown.size()));
        show();
        raise();
        update();
    }

    // Clears itself when the control is destroyed, so follow and place never touch a dead widget.
    QPointer<QWidget> m_widget;
};

void focusChanged(QWidget *, QWidget *now)
{
    const bool marked = now && !styleShowsFocus(now);
    // Marks in other windows are released too, as focus may have moved between windows.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *mark = window->findChild<FocusMark *>(QString(), Qt::FindDirectChildrenOnly))
            if (!marked || now->window() != window)
                mark->follow(nullptr);
    if (!marked)
        return;
    QWidget *window = now->window();
    auto *mark = window->findChild<FocusMark *>(QString(), Qt::FindDirectChildrenOnly);
    if (!mark)
        mark = new FocusMark(window);
    mark->follow(now);
}

} // namespace

// Derived classes count as their base here, and null gives false.
bool styleShowsFocus(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTabBar *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

void installFocusMark()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

#include "focusmark.moc"
