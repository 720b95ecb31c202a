#include "mainwindowfixture.h"

#include "accessibility.h"
#include "bookingstrip.h"
#include "clock.h"
#include "pendingstore.h"
#include "startup.h"
#include "timeassignmentstrip.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>

namespace mwtest {

namespace {
// Set for the lifetime of one Fixture: the destructor clears it without restoring an earlier one,
// so two fixtures must not overlap.
Fixture *currentFixture = nullptr;
}

QObject *answerScope()
{
    if (!currentFixture)
        qFatal("an answer was scheduled outside a fixture's lifetime");
    return &currentFixture->scope;
}

void whenFileDialog(const QString &filter, const QString &path)
{
    whenDialog<QFileDialog>([filter, path](QFileDialog *dialog) {
        dialog->selectNameFilter(filter);
        // selectFile() leaves a focused name field alone and, in a folder that does not exist, keeps the
        // name relative to the old one: the name field takes the whole path instead.
        dialog->selectFile(path);
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        const QStringList selected = dialog->selectedFiles();
        // Both have to match exactly, the filter and one single path: a name resolved against
        // another folder shows up here as a different path, and the dialog is cancelled.
        if (dialog->selectedNameFilter() != filter || selected != QStringList{path}) {
            qWarning("whenFileDialog: the dialog holds %s under %s", qPrintable(selected.join(QStringLiteral(", "))),
                     qPrintable(dialog->selectedNameFilter()));
            dialog->reject();
            return;
        }
        static_cast<QDialog *>(dialog)->accept(); // public there
        if (dialog->isVisible()) {
            qWarning("whenFileDialog: the dialog did not take %s", qPrintable(path));
            dialog->reject();
        }
    });
}

void whenMenu(const QString &choice, QStringList *entries)
{
    // A menu is a popup, not a modal widget, so whenDialog() would not find it.
    testsupport::whenShown(
        answerScope(), []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [choice, entries](QWidget *widget) {
            auto *menu = static_cast<QMenu *>(widget);
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (entries)
                    *entries << action->text();
                if (action->text() == choice)
                    chosen = action;
            }
            // Has to be asked before setActiveAction() below, which would make the menu look
            // preselected.
            if (entries && menu->activeAction())
                *entries << QStringLiteral("(preselected)");
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        },
        "whenMenu: no menu appeared");
}

std::unique_ptr<testsupport::TempSettingsLocation> startTestCase(const QString &applicationName)
{
    // QSettings and QStandardPaths derive their locations from these names, so they are set before
    // anything else here.
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(applicationName);
    auto location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
    installAccessibility();
    return location;
}

Fixture::Fixture()
{
    currentFixture = this;
    PendingStore::setDefaultPath(pendingFolder.filePath(QStringLiteral("pending-presses.jsonl")));
    standin = std::make_unique<testsupport::Standin>();
    standin->server().clearEntries();
    standin->server().clearProjects();
    standin->server().addProject("P1", "Alpha");
    standin->server().addProject("P2", "Beta");

    settings = std::make_unique<HorolanSettings>();
    settings->clear();
    // Tests that do not look at the update notice keep it away; none of them reaches the internet.
    settings->setLastUpdateCheck(QDate::currentDate().addDays(1));
    settings->setValue(QStringLiteral("releasesUrl"),
                       QStringLiteral("http://127.0.0.1:%1/releases").arg(standin->server().port()));

    horolan = std::make_unique<Horolan>(standin->baseUrl());
    // Twice the default wait of waitIdle(), so a stalled request fails the test's wait before the
    // client gives up on the transfer.
    horolan->setTransferTimeout(2 * testsupport::WaitMs);
    boxes = std::make_unique<BoxWatcher>();
}

Fixture::~Fixture()
{
    window.reset();
    horolan.reset();
    boxes.reset();
    standin.reset();
    PendingStore::setDefaultPath(QString());
    currentFixture = nullptr;
}

bool Fixture::signIn()
{
    return dayseed::signIn(*horolan, &user);
}

void Fixture::createWindow()
{
    window = std::make_unique<MainWindow>(*settings, *horolan, user);
    window->show();
}

bool Fixture::waitIdle(bool report, int timeoutMs)
{
    // Both actions are looked up once, before the wait, so the window must already exist; without
    // `report` the state of the second one is ignored.
    QAction *refresh = child<QAction>("actionRefresh");
    QAction *auswertung = child<QAction>("actionAuswertung");
    return QTest::qWaitFor([&]() { return refresh->isEnabled() && (!report || auswertung->isEnabled()); }, timeoutMs);
}

void Fixture::pressAt(const char *button, const QTime &time)
{
    child<QTimeEdit>("timeEditTime")->setTime(time);
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
}

int Fixture::bookingStrips() const
{
    return child<QWidget>("scrollAreaWidgetContents")->findChildren<BookingStrip *>().size();
}

int Fixture::timeAssignmentStrips() const
{
    return child<QWidget>("scrollAreaWidgetContents")->findChildren<TimeAssignmentStrip *>().size();
}

QStringList Fixture::timelineLabels() const
{
    QStringList texts;
    // Only direct children count: a label nested inside a strip is left out.
    for (QLabel *label :
         child<QWidget>("scrollAreaWidgetContents")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

int Fixture::today()
{
    return dayseed::today();
}

QDate Fixture::date(int yyyymmdd)
{
    return dayseed::date(yyyymmdd);
}

namespace {

QtMessageHandler previousHandler = nullptr;
QMutex logMutex;
QStringList loggedWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        // Messages can come from any thread, hence the mutex. It is released at the end of this
        // block, so it is not held while the previous handler runs.
        QMutexLocker lock(&logMutex);
        loggedWarnings << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// Only one may live at a time: a second would save collectWarnings as its own previousHandler, and
// forwarding a message would then recurse without end.
WarningLog::WarningLog()
{
    loggedWarnings.clear();
    previousHandler = qInstallMessageHandler(collectWarnings);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previousHandler);
}

int WarningLog::count(const QString &message) const
{
    QMutexLocker lock(&logMutex);
    return loggedWarnings.count(message);
}

QStringList WarningLog::messages() const
{
    QMutexLocker lock(&logMutex);
    return loggedWarnings;
}

void serveReport(standin::Server &server, const QByteArray &document)
{
    standin::Override answer;
    answer.body = document.toStdString();
    answer.contentType = "application/pdf";
    server.pushOverride(standin::Operation::ReportDocument, answer);
}

// The palette is saved before the early return, so the destructor has one to restore whether or
// not `dark` was set.
ScopedPalette::ScopedPalette(bool dark) : m_before(QApplication::palette())
{
    if (!dark)
        return;
    QPalette palette = m_before;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x19, 0x19, 0x19));
    palette.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(palette);
}

ScopedPalette::~ScopedPalette()
{
    QApplication::setPalette(m_before);
}

} // namespace mwtest
