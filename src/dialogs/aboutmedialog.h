/*
 * A dialog filled entirely through its constructor; it keeps no copy of the user information
 * outside the form's widgets.
 */
#pragma once

#include "horolan.h"

#include <QDialog>

namespace Ui {
class AboutMeDialog;
}

// The signed-in user's information, read-only.
class AboutMeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutMeDialog(const Horolan::UserInfo &userInfo, QWidget *parent = nullptr);
    ~AboutMeDialog() override;

private:
    Ui::AboutMeDialog *ui;
};
