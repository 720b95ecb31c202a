#include "settingsdialog.h"
#include "ui_settingsdialog.h"

#include "contrast.h"
#include "horolansettings.h"
#include "languages.h"
#include "reminderssettings.h"
#include "targetsettings.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>

SettingsDialog::SettingsDialog(HorolanSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings), ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);

    for (const HorolanLanguage &language : HorolanLanguages)
        ui->comboBoxLanguage->addItem(QCoreApplication::translate("Languages", language.name), int(language.language));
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

    // Beside each field a button picks a plain colour; the preview follows the field, whatever it holds.
    const struct
    {
        QLineEdit *field;
        QPushButton *button;
        QLabel *preview;
        QString title;
        QString sample;
    } colors[] = {
        {ui->lineEditBookingStartBackgroundColor, ui->pushButtonChooseBookingStartBackgroundColor,
         ui->labelPreviewBookingStart, tr("Choose the colour of start bookings"),
         QCoreApplication::translate("BookingStrip", "START")},
        {ui->lineEditBookingEndBackgroundColor, ui->pushButtonChooseBookingEndBackgroundColor,
         ui->labelPreviewBookingEnd, tr("Choose the colour of end bookings"),
         QCoreApplication::translate("BookingStrip", "END")},
        {ui->lineEditBookingOtherBackgroundColor, ui->pushButtonChooseBookingOtherBackgroundColor,
         ui->labelPreviewBookingOther, tr("Choose the colour of other bookings"),
         QCoreApplication::translate("BookingStrip", "UNKNOWN")},
        {ui->lineEditTimeAssignmentBackgroundColor, ui->pushButtonChooseTimeAssignmentBackgroundColor,
         ui->labelPreviewTimeAssignment, tr("Choose the colour of time assignments"), tr("Time assignment")},
    };
    for (const auto &color : colors) {
        // The four buttons read alike; the name and tip say which colour each one sets.
        color.button->setToolTip(color.title);
        color.button->setAccessibleName(color.title);
        color.preview->setText(color.sample);
        color.preview->setTextFormat(Qt::PlainText);
        showPreview(color.preview, color.field->text());
        QLineEdit *field = color.field;
        QLabel *preview = color.preview;
        const QString title = color.title;
        connect(color.button, &QPushButton::clicked, this, [this, field, title]() { chooseColor(field, title); });
        connect(field, &QLineEdit::textChanged, this,
                [this, preview](const QString &text) { showPreview(preview, text); });
    }
    ui->checkBoxKeepUnsentPresses->setChecked(m_settings.keepUnsentPresses());
    // Not the label's buddy: a screen reader says a label relation instead of the box's own text. The name
    // says both.
    ui->checkBoxKeepUnsentPresses->setAccessibleName(ui->labelKeepUnsentPresses->text() + QLatin1Char(' ') +
                                                     ui->checkBoxKeepUnsentPresses->text());
    // The second group has a form of its own, between the first one and the buttons.
    m_reminders = new RemindersSettings(m_settings, this);
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->buttonBox), m_reminders);
    m_target = new TargetSettings(m_settings, this);
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->buttonBox), m_target);
    // Made after the buttons, the group would follow them in the tab chain; a widget given a parent again
    // joins the end of the chain, so the buttons come last once more.
    ui->verticalLayout->removeWidget(ui->buttonBox);
    ui->buttonBox->setParent(nullptr);
    ui->buttonBox->setParent(this);
    ui->verticalLayout->addWidget(ui->buttonBox);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::submit);
}

void SettingsDialog::chooseColor(QLineEdit *field, const QString &title)
{
    // A gradient opens at its first stop.
    QColorDialog dialog(colorStops(field->text()).value(0, QColor(Qt::white)).toRgb(), this);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    field->setText(dialog.selectedColor().name(QColor::HexRgb).toUpper());
    field->setCursorPosition(0);
}

void SettingsDialog::showPreview(QLabel *preview, const QString &background)
{
    // Drawn as the strips will be: on this background, in the text colour the strips will take.
    const QColor text = readableTextColor(background, palette());
    QString styleSheet = QStringLiteral("QLabel { background-color: %1; ").arg(background);
    if (text.isValid())
        styleSheet += QStringLiteral("color: %1; ").arg(text.name());
    preview->setStyleSheet(styleSheet + QLatin1Char('}'));
}

SettingsDialog::~SettingsDialog()
{
    delete ui;
}

void SettingsDialog::submit()
{
    // All or nothing: a refused limit keeps the dialog open with nothing stored.
    if (!m_reminders->check())
        return;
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

    if (ui->checkBoxKeepUnsentPresses->isChecked() != m_settings.keepUnsentPresses())
        m_settings.setKeepUnsentPresses(ui->checkBoxKeepUnsentPresses->isChecked());

    m_reminders->store();
    m_target->store();
    accept();
}
