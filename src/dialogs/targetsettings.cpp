/*
 * Edits the daily target either as one time or as seven, one per weekday. A check box picks the
 * mode, and showMode() enables the fields that belong to it; the others keep their values, merely
 * greyed out. store() compares all of them with the settings, whichever mode is on, so switching
 * modes loses nothing.
 */
#include "targetsettings.h"
#include "ui_targetsettings.h"

#include "horolansettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>

TargetSettings::TargetSettings(HorolanSettings &settings, QWidget *parent)
    : QGroupBox(parent), m_settings(settings), ui(new Ui::TargetSettings)
{
    ui->setupUi(this);
    ui->timeEditDailyTarget->setTime(m_settings.dailyTarget());
    ui->timeEditDailyTarget->setAccessibleName(ui->labelDailyTarget->text());
    // Monday comes first, matching the day numbers 1 to 7 used by QLocale, the settings calls and
    // weekdayField().
    QLabel *labels[] = {ui->labelMonday, ui->labelTuesday,  ui->labelWednesday, ui->labelThursday,
                        ui->labelFriday, ui->labelSaturday, ui->labelSunday};
    const QLocale locale;
    for (int day = 1; day <= 7; ++day) {
        // The weekdays' names come from the locale, in the interface language.
        labels[day - 1]->setText(locale.standaloneDayName(day));
        weekdayField(day)->setTime(m_settings.dailyTargetOn(day));
        weekdayField(day)->setAccessibleName(locale.standaloneDayName(day));
    }
    ui->checkBoxPerWeekday->setChecked(m_settings.dailyTargetPerWeekday());
    connect(ui->checkBoxPerWeekday, &QCheckBox::toggled, this, &TargetSettings::showMode);
    // Called once by hand: the check box was set before the connection, and a box left unchecked
    // would send no signal anyway.
    showMode();
}

TargetSettings::~TargetSettings()
{
    delete ui;
}

QTimeEdit *TargetSettings::weekdayField(int dayOfWeek) const
{
    QTimeEdit *fields[] = {ui->timeEditMonday, ui->timeEditTuesday,  ui->timeEditWednesday, ui->timeEditThursday,
                           ui->timeEditFriday, ui->timeEditSaturday, ui->timeEditSunday};
    // Takes 1 for Monday to 7 for Sunday, so Sunday reads fields[6]. The range is not checked; a 0
    // would read before the array.
    return fields[dayOfWeek - 1];
}

void TargetSettings::showMode()
{
    const bool perWeekday = ui->checkBoxPerWeekday->isChecked();
    ui->timeEditDailyTarget->setEnabled(!perWeekday);
    for (int day = 1; day <= 7; ++day)
        weekdayField(day)->setEnabled(perWeekday);
}

void TargetSettings::store()
{
    if (ui->timeEditDailyTarget->time() != m_settings.dailyTarget())
        m_settings.setDailyTarget(ui->timeEditDailyTarget->time());
    const bool perWeekday = ui->checkBoxPerWeekday->isChecked();
    if (perWeekday != m_settings.dailyTargetPerWeekday())
        m_settings.setDailyTargetPerWeekday(perWeekday);
    // The weekday values are kept once set, also while the single target is in use.
    for (int day = 1; day <= 7; ++day) {
        // Disabled fields are read as well, so a weekday time edited before the mode was switched
        // back is still stored.
        const QTime time = weekdayField(day)->time();
        if (time != m_settings.dailyTargetOn(day))
            m_settings.setDailyTargetOn(day, time);
    }
}
