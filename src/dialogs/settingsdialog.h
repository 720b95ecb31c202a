#pragma once

#include <QDialog>

class HorolanSettings;
class QLabel;
class QLineEdit;
class RemindersSettings;
class TargetSettings;
namespace Ui {
class SettingsDialog;
}

// Language and strip colours, and the group of the reminders and the tray; stores only what changed.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(HorolanSettings &settings, QWidget *parent = nullptr);
    ~SettingsDialog() override;

public slots:
    void submit();

private:
    void chooseColor(QLineEdit *field, const QString &title);
    void showPreview(QLabel *preview, const QString &background);

    HorolanSettings &m_settings;
    Ui::SettingsDialog *ui;
    RemindersSettings *m_reminders = nullptr;
    TargetSettings *m_target = nullptr;
};
