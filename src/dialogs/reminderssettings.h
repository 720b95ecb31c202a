#pragma once

#include <QGroupBox>

class HorolanSettings;
struct ReminderSettings;
namespace Ui {
class RemindersSettings;
}

// The settings dialog's group for the reminders and the tray; like the dialog it stores only what changed.
class RemindersSettings : public QGroupBox
{
    Q_OBJECT

public:
    explicit RemindersSettings(HorolanSettings &settings, QWidget *parent = nullptr);
    ~RemindersSettings() override;

    // False, after saying why, when a limit makes no sense; nothing is stored then.
    bool check();
    void store();

private:
    ReminderSettings entered() const;

    HorolanSettings &m_settings;
    Ui::RemindersSettings *ui;
};
