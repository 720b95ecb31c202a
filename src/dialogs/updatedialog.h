#pragma once

#include <QDialog>
#include <QUrl>

class HorolanSettings;
class QNetworkAccessManager;
class QNetworkReply;
namespace Ui {
class UpdateDialog;
}

// Creating it asks for the release list; it shows itself only when a newer release exists and
// deletes itself when closed.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDialog(HorolanSettings &settings, QNetworkAccessManager *manager, QWidget *parent = nullptr);
    ~UpdateDialog() override;

private slots:
    void finished();
    void submit();

private:
    HorolanSettings &m_settings;
    QNetworkReply *m_reply = nullptr;
    QUrl m_url;
    Ui::UpdateDialog *ui;
};
