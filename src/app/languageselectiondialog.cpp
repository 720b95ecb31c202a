/*
 * Fills a combo box from the HorolanLanguages table and keeps each entry's QLocale language number
 * as item data, so that language() and setLanguage() work with that number and not with the
 * translated text on display.
 */
#include "languageselectiondialog.h"
#include "ui_languageselectiondialog.h"

#include "languages.h"

LanguageSelectionDialog::LanguageSelectionDialog(QWidget *parent) : QDialog(parent), ui(new Ui::LanguageSelectionDialog)
{
    ui->setupUi(this);
    for (const HorolanLanguage &language : HorolanLanguages)
        ui->comboBoxLanguage->addItem(QCoreApplication::translate("Languages", language.name), int(language.language));
}

LanguageSelectionDialog::~LanguageSelectionDialog()
{
    delete ui;
}

QLocale::Language LanguageSelectionDialog::language() const
{
    if (ui->comboBoxLanguage->currentIndex() < 0)
        return QLocale::AnyLanguage;
    bool ok = false;
    const int language = ui->comboBoxLanguage->currentData().toInt(&ok);
    if (!ok || language < 0 || language > QLocale::LastLanguage)
        return QLocale::AnyLanguage;
    return QLocale::Language(language);
}

void LanguageSelectionDialog::setLanguage(QLocale::Language language)
{
    // For a language that is not in the table findData() gives -1, which clears the selection;
    // language() then returns AnyLanguage.
    ui->comboBoxLanguage->setCurrentIndex(ui->comboBoxLanguage->findData(int(language)));
}
