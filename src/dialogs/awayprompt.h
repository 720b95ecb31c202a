#pragma once

#include "awaydecision.h"

#include <QDialog>

class AwayController;
class Notifier;
class QSystemTrayIcon;
namespace Ui {
class AwayPrompt;
}

// The question about time away: a small non-modal window beside the main window, and a notification
// with the same answers while the main window is hidden. It only shows what the controller asks and
// hands the answer back.
class AwayPrompt : public QDialog
{
    Q_OBJECT

public:
    AwayPrompt(AwayController &controller, QSystemTrayIcon *tray, QWidget *window);
    ~AwayPrompt() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void asked();
    void closed();
    void showAnswerable();
    void choose(AwayAnswer::Kind kind);
    bool windowShown() const;

    AwayController &m_controller;
    Notifier *m_notifier = nullptr;
    QWidget *m_window = nullptr;
    Ui::AwayPrompt *ui;
};
