/*
 * Copies a user's id, email, long username, text and username into the form once, at construction,
 * so later changes to the source object do not show.
 */
#include "aboutmedialog.h"
#include "ui_aboutmedialog.h"

AboutMeDialog::AboutMeDialog(const Horolan::UserInfo &userInfo, QWidget *parent)
    : QDialog(parent), ui(new Ui::AboutMeDialog)
{
    ui->setupUi(this);
    ui->spinBoxUserId->setValue(userInfo.userId);
    ui->lineEditEmail->setText(userInfo.email);
    ui->lineEditLongUsername->setText(userInfo.longUsername);
    ui->lineEditText->setText(userInfo.text);
    ui->lineEditUsername->setText(userInfo.username);
}

AboutMeDialog::~AboutMeDialog()
{
    delete ui;
}
