/*
 * Connects the sign-in prompt to its form: the accessors read and write the line edits directly,
 * so the dialog keeps no copy of the credentials in members of its own.
 */
#include "authenticationdialog.h"
#include "ui_authenticationdialog.h"

#include "highdpi.h"

AuthenticationDialog::AuthenticationDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AuthenticationDialog)
{
    ui->setupUi(this);
    // The form's picture is the plain one; high-DPI screens get the sharp form.
    ui->labelLogo->setPixmap(horolanPicture(QStringLiteral(":/horolan/images/authentication.png")));
}

AuthenticationDialog::~AuthenticationDialog()
{
    // The form object is not a QObject, so no parent would free it.
    delete ui;
}

QString AuthenticationDialog::username() const
{
    return ui->lineEditUsername->text();
}

void AuthenticationDialog::setUsername(const QString &username)
{
    ui->lineEditUsername->setText(username);
}

QString AuthenticationDialog::password() const
{
    return ui->lineEditPassword->text();
}

void AuthenticationDialog::setPassword(const QString &password)
{
    ui->lineEditPassword->setText(password);
}
