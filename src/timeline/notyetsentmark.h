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

    static QString text();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit NotYetSentMark(QWidget *strip);
};
