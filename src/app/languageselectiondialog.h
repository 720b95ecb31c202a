#pragma once

#include <QDialog>
#include <QLocale>

namespace Ui {
class LanguageSelectionDialog;
}

// The first-start prompt for the interface language.
class LanguageSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageSelectionDialog(QWidget *parent = nullptr);
    ~LanguageSelectionDialog() override;

    // The current entry's language, or QLocale::AnyLanguage (0) when none is chosen.
    QLocale::Language language() const;
    void setLanguage(QLocale::Language language);

private:
    Ui::LanguageSelectionDialog *ui;
};
