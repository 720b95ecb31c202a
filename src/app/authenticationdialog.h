#pragma once

#include <QDialog>

namespace Ui {
class AuthenticationDialog;
}

// The credentials prompt of the sign-in. The fields are not validated: empty texts are accepted.
class AuthenticationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AuthenticationDialog(QWidget *parent = nullptr);
    ~AuthenticationDialog() override;

    QString username() const;
    void setUsername(const QString &username);

    QString password() const;
    void setPassword(const QString &password);

private:
    Ui::AuthenticationDialog *ui;
};
