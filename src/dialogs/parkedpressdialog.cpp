/*
 * Shows an unsent press as a form and turns the edited form back into a press for another try. The
 * constructor fills the widgets from the kept record, and a click on the booking button emits
 * bookAsked. The owner is then expected to read press(), call setBusy() for the time of the run,
 * and end by accepting the dialog or calling refused(). The busy flag ties setBusy() to reject(),
 * so the form stays open while a press is running.
 */
#include "parkedpressdialog.h"
#include "ui_parkedpressdialog.h"

#include <QLocale>
#include <QPushButton>

ParkedPressDialog::ParkedPressDialog(const KeptPress &kept, const QMap<QString, QString> &projects, QWidget *parent)
    : QDialog(parent), m_kept(kept), ui(new Ui::ParkedPressDialog)
{
    ui->setupUi(this);
    const bool start = kept.kind == KeptPress::Kind::Start;
    const QString date = QLocale().toString(kept.date, QLocale::ShortFormat);
    // The date is filled in before the reason is appended, so a "%1" inside the reason stays as it
    // is.
    ui->labelPress->setText((start ? tr("Start on %1, not sent:") : tr("End on %1, not sent:")).arg(date) +
                            QStringLiteral("\n") + kept.parkedReason);
    ui->timeEditTime->setTime(kept.time);
    for (auto it = projects.cbegin(); it != projects.cend(); ++it)
        ui->comboBoxProject->addItem(QStringLiteral("%1 (%2)").arg(it.value(), it.key()), it.key());
    // A project the list no longer has stays the press's own; the day check then says why.
    if (start && !kept.project.isEmpty() && ui->comboBoxProject->findData(kept.project) < 0)
        ui->comboBoxProject->addItem(kept.project, kept.project);
    // A Start without a project finds no row (-1) unless the list has an empty key. No row is then
    // current, and press() returns an empty project.
    ui->comboBoxProject->setCurrentIndex(ui->comboBoxProject->findData(kept.project));
    ui->lineEditSubproject->setText(kept.subproject);
    ui->lineEditWorkpackage->setText(kept.workpackage);
    ui->lineEditText->setText(kept.text);
    // An End has no values of its own.
    for (QWidget *w : {static_cast<QWidget *>(ui->labelProject), static_cast<QWidget *>(ui->comboBoxProject),
                       static_cast<QWidget *>(ui->labelSubproject), static_cast<QWidget *>(ui->lineEditSubproject),
                       static_cast<QWidget *>(ui->labelWorkpackage), static_cast<QWidget *>(ui->lineEditWorkpackage),
                       static_cast<QWidget *>(ui->labelText), static_cast<QWidget *>(ui->lineEditText)})
        w->setVisible(start);
    ui->labelRefusal->hide();
    m_book = ui->buttonBox->addButton(start ? tr("Book Start") : tr("Book End"), QDialogButtonBox::AcceptRole);
    m_book->setObjectName(QStringLiteral("pushButtonBook"));
    m_book->setDefault(true);
    // The click only asks: the dialog must stay open until the owner knows the outcome.
    connect(m_book, &QPushButton::clicked, this, &ParkedPressDialog::bookAsked);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ParkedPressDialog::reject);
}

ParkedPressDialog::~ParkedPressDialog()
{
    delete ui;
}

Press ParkedPressDialog::press() const
{
    Press press;
    press.kind = m_kept.kind == KeptPress::Kind::Start ? Press::Kind::Start : Press::Kind::End;
    press.date = m_kept.date;
    press.time = ui->timeEditTime->time();
    press.showWarnings = false;
    // For an End the hidden fields are not read; its project and texts stay as Press initialises
    // them.
    if (m_kept.kind == KeptPress::Kind::Start) {
        press.project = ui->comboBoxProject->currentData().toString();
        press.subproject = ui->lineEditSubproject->text();
        press.workpackage = ui->lineEditWorkpackage->text();
        press.text = ui->lineEditText->text();
    }
    return press;
}

void ParkedPressDialog::setBusy(bool busy)
{
    // Disabling the button box stops its buttons, but Escape and the window's close button still
    // reach reject(), which needs this flag.
    m_busy = busy;
    ui->buttonBox->setEnabled(!busy);
    ui->timeEditTime->setEnabled(!busy);
    ui->comboBoxProject->setEnabled(!busy);
    ui->lineEditSubproject->setEnabled(!busy);
    ui->lineEditWorkpackage->setEnabled(!busy);
    ui->lineEditText->setEnabled(!busy);
}

void ParkedPressDialog::refused(const QString &reason)
{
    // Must come first: a disabled time field could not take the focus below.
    setBusy(false);
    ui->labelRefusal->setText(reason);
    ui->labelRefusal->show();
    ui->timeEditTime->setFocus();
}

void ParkedPressDialog::reject()
{
    // A press on its way is finished first: its outcome decides about the parked record.
    if (!m_busy)
        QDialog::reject();
}
