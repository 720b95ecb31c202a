#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

// Keeps the keyboard focus where the user was while the window reloads the day: the controls that are
// locked meanwhile push the focus on to whatever can still take it, and when the reload ends the focus
// goes back to the control that had it (to the row that was current in a list, or its neighbour once
// the row is gone). The outcome is then announced once to assistive technology. A control the reload
// destroys and builds again (a timeline strip) is found again by the entry it shows, see setEntry().
class FocusReturn : public QObject
{
    Q_OBJECT

public:
    // `window` is the window whose focus is kept; it also holds the announcement label.
    explicit FocusReturn(QWidget *window);

    // Marks `widget` as showing the entry `key` among its siblings: once a rebuild has replaced it, the
    // focus goes to the new sibling with the same key, or to the one at its place when the entry is gone.
    static void setEntry(QWidget *widget, const QString &key);

    // Notes the control with the focus before the window locks anything. Until the reload ends a second
    // call keeps the first one: a reload after a press keeps the focus of the press.
    void remember();
    // The reload has ended: focus back, then `outcome` announced (nothing when empty); nothing at all when
    // no control was noted. A dialog or another window opened meanwhile keeps its focus; the control is
    // then only made the window's focus for later. True when it was announced.
    bool restore(const QString &outcome);
    // Says `text` to assistive technology without moving the focus: a notification that appears.
    void announce(const QString &text);

    QWidget *remembered() const { return m_widget; }
    QLabel *announcementLabel() const { return m_announcement; }

private:
    void focusChanged(QWidget *old, QWidget *now);
    // The remembered control, or the nearest control before it in the tab chain that can take the focus.
    QWidget *target() const;

    QWidget *m_window;
    QLabel *m_announcement;
    QWidget *rebuiltEntry() const;

    QPointer<QWidget> m_widget;
    int m_row = -1;
    // The entry the remembered control showed, found again among the children of its parent.
    QPointer<QWidget> m_entryParent;
    QString m_entryKey;
    int m_entryIndex = -1;
    // A reload the user started is under way; it stays so when they move the focus themselves meanwhile.
    bool m_pending = false;
};
