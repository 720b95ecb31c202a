#include "listkeys.h"

#include "quietfocus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

// While it lives, the next menu that opens starts on its first entry: a screen reader hears an entry
// with the menu, as with a menu opened from the menu bar, instead of nothing until the first arrow key.
class FirstEntryActive : public QObject
{
public:
    FirstEntryActive() { qApp->installEventFilter(this); }
    // An entry of the menu was chosen.
    bool chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = event->type() == QEvent::Show ? qobject_cast<QMenu *>(watched) : nullptr;
        if (!menu)
            return false;
        qApp->removeEventFilter(this);
        connect(menu, &QMenu::triggered, this, [this]() { m_chosen = true; });
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (action->isEnabled() && !action->isSeparator() && action->isVisible()) {
                menu->setActiveAction(action);
                break;
            }
        }
        return false;
    }

private:
    bool m_chosen = false;
};

} // namespace

ListKeys::ListKeys(QTreeView *view, Actions actions) : QObject(view), m_view(view), m_actions(std::move(actions))
{
    view->installEventFilter(this);
}

QPoint ListKeys::menuPosition(QTreeView *view)
{
    QWidget *viewport = view->viewport();
    const QModelIndex current = view->currentIndex();
    if (current.isValid()) {
        view->scrollTo(current);
        return viewport->mapToGlobal(view->visualRect(current).center());
    }
    // Three rows of 20 pixels end at 59, so the menu opens at 60. An empty list, or one that fills
    // the viewport, gives the top left corner.
    int below = 0;
    const int rows = view->model() ? view->model()->rowCount() : 0;
    if (rows > 0)
        below = view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 1;
    if (below >= viewport->height())
        below = 0;
    return viewport->mapToGlobal(QPoint(0, below));
}

bool ListKeys::isCreateKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_N && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void ListKeys::openMenu()
{
    const FirstEntryActive first;
    m_actions.menu(m_view->currentIndex(), menuPosition(m_view));
    // Closed without a choice: Qt gives the list its focus back silently, and a screen reader would stay
    // on the menu entry that is gone.
    if (!first.chosen() && m_view->hasFocus())
        tellFocus(m_view);
}

bool ListKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    // Platforms turn the Menu key (Windows also Shift+F10) into a context menu event as well as a key
    // press; whichever comes second goes to the open menu, so the menu opens once.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        openMenu();
        return true;
    }
    // The window's Ctrl+N creates a booking; in a list it creates an entry of that list.
    if (event->type() == QEvent::ShortcutOverride && isCreateKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (isCreateKey(key)) {
        m_actions.create();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openMenu();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    const QModelIndex current = m_view->currentIndex();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current.isValid())
            m_actions.edit(current);
        return true;
    case Qt::Key_Delete:
        if (current.isValid())
            m_actions.remove(current);
        return true;
    case Qt::Key_Insert:
        m_actions.create();
        return true;
    default:
        return false;
    }
}
