#pragma once

#include <QDialog>

class HorolanSettings;
class RemindersSettings;
namespace Ui {
class SettingsDialog;
}

// Language and strip colours, and the group of the reminders and the tray; stores only what changed.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(HorolanSettings &settings, QWidget *parent = nullptr);
    ~SettingsDialog() override;

public slots:
    void submit();

private:
    HorolanSettings &m_settings;
    Ui::SettingsDialog *ui;
    RemindersSettings *m_reminders = nullptr;
};
