#pragma once

#include <QGroupBox>

class HorolanSettings;
class QTimeEdit;
namespace Ui {
class TargetSettings;
}

// The settings dialog's group for the week view's daily target: one time for Monday to Friday, or one
// per weekday. Like the dialog it stores only what changed.
class TargetSettings : public QGroupBox
{
    Q_OBJECT

public:
    explicit TargetSettings(HorolanSettings &settings, QWidget *parent = nullptr);
    ~TargetSettings() override;

    void store();

private:
    QTimeEdit *weekdayField(int dayOfWeek) const;
    void showMode();

    HorolanSettings &m_settings;
    Ui::TargetSettings *ui;
};
