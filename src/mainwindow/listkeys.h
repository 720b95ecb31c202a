#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>

#include <functional>

class QKeyEvent;
class QTreeView;

// Keyboard access to a list of the advanced view: the Menu key and Shift+F10 open the context menu of the
// current row (of the empty area when no row is current), Enter edits the current row, Delete deletes it and
// Ctrl+N creates a new entry of the list (so does Insert, which screen readers take for themselves).
class ListKeys : public QObject
{
public:
    struct Actions
    {
        // An invalid index: the menu of the empty area. The position is global, where the menu opens.
        std::function<void(const QModelIndex &index, const QPoint &globalPos)> menu;
        std::function<void(const QModelIndex &index)> edit;
        std::function<void(const QModelIndex &index)> remove;
        std::function<void()> create;
    };

    ListKeys(QTreeView *view, Actions actions);

    // Where a menu opened from the keyboard appears: on the current row, else below the last row.
    static QPoint menuPosition(QTreeView *view);
    // Ctrl+N: the create key no common screen reader takes for itself.
    static bool isCreateKey(const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openMenu();

    QTreeView *m_view;
    Actions m_actions;
};
