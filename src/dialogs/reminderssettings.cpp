/*
 * Loads the reminder, tray and login settings into the form and writes changed ones back. A table
 * pairs each time field, and its check box if it has one, with the store's getters and setters;
 * the constructor and store() both walk it, so loading and saving cover the same rows. check()
 * judges the values on screen before they are stored. store() does no checking itself, so it
 * should run only after check() has returned true.
 */
#include "reminderssettings.h"
#include "ui_reminderssettings.h"

#include "autostart.h"
#include "horolansettings.h"
#include "reminders.h"

#include <QCheckBox>
#include <QMap>
#include <QMessageBox>
#include <QTimeEdit>

namespace {

// One reminder's switch and limit, with the store's getters and setters.
struct Row
{
    // Null in a row that has only a limit; isEnabled and setEnabled are null in the same rows, so
    // testing this pointer guards all three.
    QCheckBox *enabled;
    QTimeEdit *limit;
    bool (HorolanSettings::*isEnabled)() const;
    void (HorolanSettings::*setEnabled)(bool);
    QTime (HorolanSettings::*value)() const;
    void (HorolanSettings::*setValue)(const QTime &);
};

// Reads the widget pointers out of the form, so setupUi() must have run. A row added here is
// loaded and stored without further code, but entered() and the field map in check() are separate
// lists.
QVector<Row> rows(Ui::RemindersSettings *ui)
{
    using S = HorolanSettings;
    return {
        {ui->checkBoxBreak, ui->timeEditBreakAfter, &S::reminderBreakEnabled, &S::setReminderBreakEnabled,
         &S::reminderBreakAfter, &S::setReminderBreakAfter},
        {nullptr, ui->timeEditBreakLength, nullptr, nullptr, &S::reminderBreakLength, &S::setReminderBreakLength},
        {nullptr, ui->timeEditBreakShortestPart, nullptr, nullptr, &S::reminderBreakShortestPart,
         &S::setReminderBreakShortestPart},
        {ui->checkBoxDailyLimit, ui->timeEditDailyLimit, &S::reminderDailyLimitEnabled,
         &S::setReminderDailyLimitEnabled, &S::reminderDailyLimit, &S::setReminderDailyLimit},
        {ui->checkBoxDailyLimitWarning, ui->timeEditDailyLimitWarning, &S::reminderDailyLimitWarningEnabled,
         &S::setReminderDailyLimitWarningEnabled, &S::reminderDailyLimitWarning, &S::setReminderDailyLimitWarning},
        {ui->checkBoxClockOut, ui->timeEditClockOutAt, &S::reminderClockOutEnabled, &S::setReminderClockOutEnabled,
         &S::reminderClockOutAt, &S::setReminderClockOutAt},
        {ui->checkBoxClockIn, ui->timeEditClockInAt, &S::reminderClockInEnabled, &S::setReminderClockInEnabled,
         &S::reminderClockInAt, &S::setReminderClockInAt},
        {ui->checkBoxAwayAsk, ui->timeEditAwayAfter, &S::awayAskEnabled, &S::setAwayAskEnabled, &S::awayAskAfter,
         &S::setAwayAskAfter},
    };
}

// "Remind me &when" as a screen reader should say it: the marker gone, a doubled one kept once.
QString withoutMnemonic(const QString &text)
{
    // In "Remind me &when" the loop steps over the marker and copies the "w". In "A && B" it steps
    // over the first "&" and copies the second, giving "A & B". A single "&" at the very end has
    // nothing after it and is kept.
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
            // The signal comes only when the state changes, so the starting state had to be set
            // directly above.
            connect(row.enabled, &QCheckBox::toggled, row.limit, &QWidget::setEnabled);
            // Without a name of its own the field is read by the group's title, the same for all five.
            row.limit->setAccessibleName(withoutMnemonic(row.enabled->text()));
        }
        row.limit->setTime((m_settings.*row.value)());
    }
    // The break's length and shortest part have no check box of their own and follow the break
    // reminder's. This must come after the loop, which loads that check box.
    for (QTimeEdit *part : {ui->timeEditBreakLength, ui->timeEditBreakShortestPart}) {
        part->setEnabled(ui->checkBoxBreak->isChecked());
        connect(ui->checkBoxBreak, &QCheckBox::toggled, part, &QWidget::setEnabled);
    }
    ui->checkBoxKeepRunningInTray->setChecked(m_settings.keepRunningInTray());
    ui->checkBoxStartAtLogin->setChecked(m_settings.startAtLogin());
}

RemindersSettings::~RemindersSettings()
{
    delete ui;
}

// Takes the values from the widgets, not from the store, so that check() can refuse them before
// anything is written. The away question's switch and limit are not among them.
ReminderSettings RemindersSettings::entered() const
{
    ReminderSettings settings;
    settings.breakEnabled = ui->checkBoxBreak->isChecked();
    settings.breakAfter = ui->timeEditBreakAfter->time();
    settings.breakLength = ui->timeEditBreakLength->time();
    settings.breakShortestPart = ui->timeEditBreakShortestPart->time();
    settings.dailyLimitEnabled = ui->checkBoxDailyLimit->isChecked();
    settings.dailyLimit = ui->timeEditDailyLimit->time();
    settings.dailyLimitWarningEnabled = ui->checkBoxDailyLimitWarning->isChecked();
    settings.dailyLimitWarning = ui->timeEditDailyLimitWarning->time();
    settings.clockOutEnabled = ui->checkBoxClockOut->isChecked();
    settings.clockOutAt = ui->timeEditClockOutAt->time();
    settings.clockInEnabled = ui->checkBoxClockIn->isChecked();
    settings.clockInAt = ui->timeEditClockInAt->time();
    return settings;
}

bool RemindersSettings::check()
{
    const ReminderSettingsFault fault = reminderSettingsFault(entered());
    if (fault == ReminderSettingsFault::None)
        return true;
    // Links a fault to the field that caused it. A fault without an entry still gets its message;
    // the lookup then yields null and the focus is left alone.
    const QMap<ReminderSettingsFault, QTimeEdit *> fields{
        {ReminderSettingsFault::BreakAfter, ui->timeEditBreakAfter},
        {ReminderSettingsFault::BreakLength, ui->timeEditBreakLength},
        {ReminderSettingsFault::BreakShortestPart, ui->timeEditBreakShortestPart},
        {ReminderSettingsFault::DailyLimit, ui->timeEditDailyLimit},
        {ReminderSettingsFault::DailyLimitWarning, ui->timeEditDailyLimitWarning}};
    // The message box blocks until it is dismissed, and only then does the focus move to the
    // field.
    QMessageBox::warning(this, title(), reminderSettingsFaultText(fault));
    // The limit may sit behind a switched-off reminder (the warning's limit): then there is nothing to focus.
    if (QTimeEdit *field = fields.value(fault); field && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

void RemindersSettings::store()
{
    // Switch and limit are compared separately: turning a reminder off without touching its time
    // writes the switch alone, and a value equal to the stored one is not written at all.
    for (const Row &row : rows(ui)) {
        if (row.enabled && row.enabled->isChecked() != (m_settings.*row.isEnabled)())
            (m_settings.*row.setEnabled)(row.enabled->isChecked());
        if (row.limit->time() != (m_settings.*row.value)())
            (m_settings.*row.setValue)(row.limit->time());
    }
    if (ui->checkBoxKeepRunningInTray->isChecked() != m_settings.keepRunningInTray())
        m_settings.setKeepRunningInTray(ui->checkBoxKeepRunningInTray->isChecked());
    // Only a switch touches the autostart entry, so one edited by hand survives every other change here.
    const bool startAtLogin = ui->checkBoxStartAtLogin->isChecked();
    // The order matters: apply() runs only if the switch differs from the stored value, and the
    // setting is written only if apply() returns true. Otherwise the stored value stays as it was,
    // and a later store() with the same switch tries again.
    if (startAtLogin != m_settings.startAtLogin() && Autostart::apply(startAtLogin, true))
        m_settings.setStartAtLogin(startAtLogin);
}
