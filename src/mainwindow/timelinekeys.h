#pragma once

#include <QObject>

class QBoxLayout;
class QScrollArea;
class QWidget;

// The timeline as a list the keyboard walks: on the timeline, Down and Up move the focus from strip to
// strip (and to the labels between them), Home and End to the first and the last, so a screen reader
// reads each one's name and description. Tab and Shift+Tab leave the timeline as from the area itself:
// the strips take the focus only from these keys, never from Tab.
class TimelineKeys : public QObject
{
public:
    TimelineKeys(QScrollArea *area, QBoxLayout *layout);

    // Makes the items the layout holds now reachable; called after every rebuild.
    void itemsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> items() const;

    QScrollArea *m_area;
    QBoxLayout *m_layout;
};
