#pragma once

#include <QWidget>

// Hatching over a strip of the timeline whose entry the server does not have yet, with "Not yet sent",
// so that it is never taken for an entry on the server. It covers its strip and lets every click through.
class NotYetSentMark : public QWidget
{
    Q_OBJECT

public:
    // Puts a mark on `strip` and says so to assistive technology and in the tooltip. An entry the server
    // has not numbered yet shows no number.
    static NotYetSentMark *mark(QWidget *strip, bool numbered);

    // A press the day refused as it was pressed, waiting for the user's decision: drawn like one not yet
    // sent, with a denser hatching and "Parked, not sent". `name` is what assistive technology reads,
    // `reason` goes into the tooltip.
    static NotYetSentMark *markParked(QWidget *strip, const QString &name, const QString &reason);

    static QString text();
    static QString parkedText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    NotYetSentMark(QWidget *strip, bool parked);

    bool m_parked = false;
};
