#pragma once

#include <QGroupBox>

class HorolanSettings;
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

    void store();

private:
    HorolanSettings &m_settings;
    Ui::RemindersSettings *ui;
};
