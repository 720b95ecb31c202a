#include "reminderssettings.h"
#include "ui_reminderssettings.h"

#include "horolansettings.h"

#include <QCheckBox>
#include <QTimeEdit>

namespace {

// One reminder's switch and limit, with the store's getters and setters.
struct Row
{
    QCheckBox *enabled;
    QTimeEdit *limit;
    bool (HorolanSettings::*isEnabled)() const;
    void (HorolanSettings::*setEnabled)(bool);
    QTime (HorolanSettings::*value)() const;
    void (HorolanSettings::*setValue)(const QTime &);
};

QVector<Row> rows(Ui::RemindersSettings *ui)
{
    using S = HorolanSettings;
    return {
        {ui->checkBoxBreak, ui->timeEditBreakAfter, &S::reminderBreakEnabled, &S::setReminderBreakEnabled,
         &S::reminderBreakAfter, &S::setReminderBreakAfter},
        {nullptr, ui->timeEditBreakLength, nullptr, nullptr, &S::reminderBreakLength, &S::setReminderBreakLength},
        {ui->checkBoxDailyLimit, ui->timeEditDailyLimit, &S::reminderDailyLimitEnabled,
         &S::setReminderDailyLimitEnabled, &S::reminderDailyLimit, &S::setReminderDailyLimit},
        {ui->checkBoxDailyLimitWarning, ui->timeEditDailyLimitWarning, &S::reminderDailyLimitWarningEnabled,
         &S::setReminderDailyLimitWarningEnabled, &S::reminderDailyLimitWarning, &S::setReminderDailyLimitWarning},
        {ui->checkBoxClockOut, ui->timeEditClockOutAt, &S::reminderClockOutEnabled, &S::setReminderClockOutEnabled,
         &S::reminderClockOutAt, &S::setReminderClockOutAt},
        {ui->checkBoxClockIn, ui->timeEditClockInAt, &S::reminderClockInEnabled, &S::setReminderClockInEnabled,
         &S::reminderClockInAt, &S::setReminderClockInAt},
    };
}

// "Remind me &when" as a screen reader should say it: the marker gone, a doubled one kept once.
QString withoutMnemonic(const QString &text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

} // namespace

RemindersSettings::RemindersSettings(HorolanSettings &settings, QWidget *parent)
    : QGroupBox(parent), m_settings(settings), ui(new Ui::RemindersSettings)
{
    ui->setupUi(this);
    for (const Row &row : rows(ui)) {
        if (row.enabled) {
            row.enabled->setChecked((m_settings.*row.isEnabled)());
            // A switched-off reminder's limit stays visible but cannot be changed.
            row.limit->setEnabled(row.enabled->isChecked());
            connect(row.enabled, &QCheckBox::toggled, row.limit, &QWidget::setEnabled);
            // Without a name of its own the field is read by the group's title, the same for all five.
            row.limit->setAccessibleName(withoutMnemonic(row.enabled->text()));
        }
        row.limit->setTime((m_settings.*row.value)());
    }
    ui->timeEditBreakLength->setEnabled(ui->checkBoxBreak->isChecked());
    connect(ui->checkBoxBreak, &QCheckBox::toggled, ui->timeEditBreakLength, &QWidget::setEnabled);
    ui->checkBoxKeepRunningInTray->setChecked(m_settings.keepRunningInTray());
}

RemindersSettings::~RemindersSettings()
{
    delete ui;
}

void RemindersSettings::store()
{
    for (const Row &row : rows(ui)) {
        if (row.enabled && row.enabled->isChecked() != (m_settings.*row.isEnabled)())
            (m_settings.*row.setEnabled)(row.enabled->isChecked());
        if (row.limit->time() != (m_settings.*row.value)())
            (m_settings.*row.setValue)(row.limit->time());
    }
    if (ui->checkBoxKeepRunningInTray->isChecked() != m_settings.keepRunningInTray())
        m_settings.setKeepRunningInTray(ui->checkBoxKeepRunningInTray->isChecked());
}
