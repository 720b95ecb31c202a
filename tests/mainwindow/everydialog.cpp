/*
 * Turns a class name into a live dialog, so that one data-driven test can cover many dialog
 * classes. The names become rows of the column "dialog"; a test fetches its row's name and passes
 * it on, and the dialog is built from whatever its constructor needs: the fixture's settings or
 * user, a network manager, or sample data made here. Showing goes through the same construction
 * after filling the recent lists.
 */
#include "everydialog.h"

#include "mainwindowfixture.h"

#include "aboutmedialog.h"
#include "authenticationdialog.h"
#include "bookingdialog.h"
#include "languageselectiondialog.h"
#include "parkedpressdialog.h"
#include "settingsdialog.h"
#include "timeassignmentdialog.h"
#include "updatedialog.h"

#include <QTest>

namespace mwtest {

// Each name here needs its own branch in makeDialog(): a name without one ends the whole test run
// with qFatal().
QStringList dialogNames()
{
    return {"BookingDialog", "TimeAssignmentDialog", "SettingsDialog",          "AboutMeDialog",
            "UpdateDialog",  "AuthenticationDialog", "LanguageSelectionDialog", "ParkedPressDialog"};
}

void addDialogRows()
{
    QTest::addColumn<QString>("dialog");
    for (const QString &name : dialogNames())
        QTest::newRow(qPrintable(name)) << name;
}

std::unique_ptr<QDialog> makeDialog(const QString &name, Fixture &fixture, QNetworkAccessManager *manager)
{
    std::unique_ptr<QDialog> made;
    if (name == QLatin1String("BookingDialog"))
        made = std::make_unique<BookingDialog>();
    else if (name == QLatin1String("TimeAssignmentDialog"))
        made = std::make_unique<TimeAssignmentDialog>(QMap<QString, QString>{{"P1", "Alpha"}}, *fixture.settings);
    else if (name == QLatin1String("SettingsDialog"))
        made = std::make_unique<SettingsDialog>(*fixture.settings);
    else if (name == QLatin1String("AboutMeDialog"))
        made = std::make_unique<AboutMeDialog>(fixture.user);
    else if (name == QLatin1String("UpdateDialog"))
        made = std::make_unique<UpdateDialog>(*fixture.settings, manager);
    else if (name == QLatin1String("AuthenticationDialog"))
        made = std::make_unique<AuthenticationDialog>();
    else if (name == QLatin1String("LanguageSelectionDialog"))
        made = std::make_unique<LanguageSelectionDialog>();
    else if (name == QLatin1String("ParkedPressDialog")) {
        KeptPress kept;
        kept.date = QDate(2026, 12, 20);
        kept.time = QTime(13, 0);
        kept.project = QStringLiteral("P1");
        kept.parkedReason = QStringLiteral("The time 13:00 lies before the day's last entry.");
        made = std::make_unique<ParkedPressDialog>(kept, QMap<QString, QString>{{"P1", "Alpha"}});
    } else
        qFatal("no dialog %s", qPrintable(name));
    // The returned unique_ptr owns the dialog: with the attribute set, closing would delete it and
    // the pointer would then delete it a second time.
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    return made;
}

std::unique_ptr<QDialog> showDialog(const QString &name, Fixture &fixture, QNetworkAccessManager *manager)
{
    fixture.settings->setSubprojects({"S1"});
    fixture.settings->setTexte({"T1"});
    std::unique_ptr<QDialog> shown = makeDialog(name, fixture, manager);
    shown->show();
    // On a timeout `shown` destroys the dialog on the way out, so the caller gets null and has
    // nothing left to close.
    if (!QTest::qWaitForWindowExposed(shown.get(), testsupport::WaitMs))
        return nullptr;
    return shown;
}

} // namespace mwtest
