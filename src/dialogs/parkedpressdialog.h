#pragma once

#include "keptpress.h"
#include "press.h"

#include <QDialog>
#include <QMap>

class QPushButton;
namespace Ui {
class ParkedPressDialog;
}

// Edit… of a parked press: its own time and values, to be booked at that time. The dialog only shows and
// reads them; the owner runs the press and either accepts the dialog or hands back why the day refused it,
// which keeps the dialog open.
class ParkedPressDialog : public QDialog
{
    Q_OBJECT

public:
    // `projects`: value to label, as the project list has them.
    ParkedPressDialog(const KeptPress &kept, const QMap<QString, QString> &projects, QWidget *parent = nullptr);
    ~ParkedPressDialog() override;

    // The press as the dialog holds it now, for the parked press's date.
    Press press() const;
    // While the press runs nothing can be changed or closed.
    void setBusy(bool busy);
    void refused(const QString &reason);
    void reject() override;

signals:
    void bookAsked();

private:
    KeptPress m_kept;
    bool m_busy = false;
    QPushButton *m_book = nullptr;
    Ui::ParkedPressDialog *ui;
};
