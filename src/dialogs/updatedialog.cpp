/*
 * Asks a release list for a version newer than the running one and shows a notice with its
 * description. The constructor sends the request and finished() evaluates the answer; only a newer
 * release leads to buildForm() and show(). From there submit() opens the release page and cancel()
 * just closes, both storing today's date first if the box is ticked. Until buildForm() has run,
 * the widget pointers in ui are not set and must not be used.
 */
#include "updatedialog.h"
#include "ui_updatedialog.h"

#include "clock.h"
#include "horolansettings.h"
#include "versionrule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

UpdateDialog::UpdateDialog(HorolanSettings &settings, QNetworkAccessManager *manager, QWidget *parent)
    : QDialog(parent), m_settings(settings), ui(new Ui::UpdateDialog)
{
    setAttribute(Qt::WA_DeleteOnClose);

    const QUrl url(m_settings.releasesUrl());
    if (!isCheckableReleaseList(url)) {
        qWarning() << "release list address not accepted, no update check:"
                   << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        // Deletion waits for the event loop, because the constructor is still running and the
        // caller is about to receive the pointer.
        deleteLater();
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The manager is the signed-in client's: its session cookie and any cached credentials stay with the
    // server they belong to, wherever the release list lives.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    m_reply = manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDialog::finished);
}

UpdateDialog::~UpdateDialog()
{
    // A dialog that goes before its answer must not be called back.
    if (m_reply) {
        // Must precede abort(), which emits finished() at once and would run the slot on a dialog
        // being destroyed.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }
    delete ui;
}

void UpdateDialog::setVisible(bool visible)
{
    // Building here covers every way of showing the dialog, as show(), open() and exec() all pass
    // through setVisible().
    if (visible)
        buildForm();
    QDialog::setVisible(visible);
}

// Most checks find no newer release: the form is built only for the notice that is shown.
void UpdateDialog::buildForm()
{
    // A second setupUi() would create the widgets again, and repeated connections would run
    // submit() or cancel() twice per click.
    if (m_built)
        return;
    m_built = true;
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &UpdateDialog::submit);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &UpdateDialog::cancel);
}

void UpdateDialog::finished()
{
    QNetworkReply *reply = m_reply;
    // Cleared so that the destructor does not abort a reply that is already done. The local
    // pointer stays usable to the end of this function, since deleteLater() acts only once control
    // is back in the event loop.
    m_reply = nullptr;
    reply->deleteLater();

    if (reply->error() != QNetworkReply::NoError) {
        qWarning() << "request error" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                   << reply->errorString();
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qWarning() << "parse error" << parseError.error << parseError.errorString();
        return;
    }
    if (!document.isArray()) {
        qWarning() << "document is not an array!";
        return;
    }

    const QJsonArray releases = document.array();
    // Running 1.2 against the tags 1.1, 1.3, 1.4 gives index 1: the first newer entry is taken,
    // not the highest.
    const int newer = firstNewerRelease(releases, QCoreApplication::applicationVersion());
    if (newer < 0) {
        // WA_DeleteOnClose does not help here, because a dialog that was never shown is never
        // closed.
        deleteLater();
        return;
    }
    const QJsonObject release = releases.at(newer).toObject();
    m_url = QUrl(release.value(QStringLiteral("html_url")).toString());
    // Needed before the label is filled; the build inside show() would come too late for that.
    buildForm();
    ui->labelDescription->setText(release.value(QStringLiteral("body")).toString());
    show();
}

void UpdateDialog::submit()
{
    if (ui->checkBoxDontShow->isChecked())
        m_settings.setLastUpdateCheck(Clock::now().date());
    // An address that is not plain https is treated like a browser that cannot be opened.
    if (!isOpenableReleasePage(m_url) || !QDesktopServices::openUrl(m_url))
        QMessageBox::warning(this, tr("Could not open default webbrowser!"), tr("Could not open default webbrowser!"));
    // Closes the notice whether or not the browser opened, and with WA_DeleteOnClose that also
    // deletes the dialog.
    accept();
}

void UpdateDialog::cancel()
{
    if (ui->checkBoxDontShow->isChecked())
        m_settings.setLastUpdateCheck(Clock::now().date());
    reject();
}
