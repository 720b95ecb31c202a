#pragma once

#include <QDialog>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

class HorolanSettings;
class QNetworkAccessManager;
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
    void setVisible(bool visible) override;

private slots:
    void finished();
    void submit();
    // Cancel only: the window's close button and Escape reject without storing anything.
    void cancel();

private:
    void buildForm();

    HorolanSettings &m_settings;
    bool m_built = false;
    // The manager owns the reply and may go first.
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    Ui::UpdateDialog *ui;
};
