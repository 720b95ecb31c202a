#include "settingsdialog.h"
#include "ui_settingsdialog.h"

#include "horolansettings.h"
#include "reminderssettings.h"

#include <QLineEdit>
#include <QMessageBox>

SettingsDialog::SettingsDialog(HorolanSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings), ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);

    ui->comboBoxLanguage->addItem(tr("English"), int(QLocale::English));
    ui->comboBoxLanguage->addItem(tr("German"), int(QLocale::German));
    // A stored language that is neither leaves no entry current.
    ui->comboBoxLanguage->setCurrentIndex(ui->comboBoxLanguage->findData(int(m_settings.language())));

    ui->lineEditBookingStartBackgroundColor->setText(m_settings.bookingStartBackgroundColor());
    ui->lineEditBookingEndBackgroundColor->setText(m_settings.bookingEndBackgroundColor());
    ui->lineEditBookingOtherBackgroundColor->setText(m_settings.bookingOtherBackgroundColor());
    ui->lineEditTimeAssignmentBackgroundColor->setText(m_settings.timeAssignmentBackgroundColor());
    // Long gradients: show their beginning, not their end.
    for (QLineEdit *field : {ui->lineEditBookingStartBackgroundColor, ui->lineEditBookingEndBackgroundColor,
                             ui->lineEditBookingOtherBackgroundColor, ui->lineEditTimeAssignmentBackgroundColor})
        field->setCursorPosition(0);

    // The second group has a form of its own, between the first one and the buttons.
    m_reminders = new RemindersSettings(m_settings, this);
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->buttonBox), m_reminders);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::submit);
}

SettingsDialog::~SettingsDialog()
{
    delete ui;
}

void SettingsDialog::submit()
{
    const auto language = QLocale::Language(ui->comboBoxLanguage->currentData().toInt());
    if (language != m_settings.language()) {
        m_settings.setLanguage(language);
        QMessageBox::warning(this, tr("Restart required!"), tr("To apply the new language a restart is required!"));
    }

    // Only changed values are written, so an untouched default stays a default.
    const QString start = ui->lineEditBookingStartBackgroundColor->text();
    if (start != m_settings.bookingStartBackgroundColor())
        m_settings.setBookingStartBackgroundColor(start);
    const QString end = ui->lineEditBookingEndBackgroundColor->text();
    if (end != m_settings.bookingEndBackgroundColor())
        m_settings.setBookingEndBackgroundColor(end);
    const QString other = ui->lineEditBookingOtherBackgroundColor->text();
    if (other != m_settings.bookingOtherBackgroundColor())
        m_settings.setBookingOtherBackgroundColor(other);
    const QString timeAssignment = ui->lineEditTimeAssignmentBackgroundColor->text();
    if (timeAssignment != m_settings.timeAssignmentBackgroundColor())
        m_settings.setTimeAssignmentBackgroundColor(timeAssignment);

    m_reminders->store();
    accept();
}
