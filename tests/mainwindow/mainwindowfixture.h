#pragma once

// What the main window tests share: a signed-in client against a fresh stand-in, a private settings
// store, and helpers that answer the window's message boxes, dialogs and menus.

#include "dayseed.h"
#include "horolan.h"
#include "horolansettings.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace mwtest {

using namespace dayseed;

struct SeenBox
{
    QString title;
    QString text;
    QWidget *parent = nullptr;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
};

// Answers every message box as it appears and records it: OK for warnings, the queued answer (else
// Cancel) for questions. Dialogs of other kinds are left to whenDialog.
class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::poll);
        m_timer.start(5);
    }

    QVector<SeenBox> boxes;
    QList<QMessageBox::StandardButton> questionAnswers;

    int count(const QString &title) const
    {
        int n = 0;
        for (const SeenBox &box : boxes)
            n += box.title == title;
        return n;
    }
    QStringList titles() const
    {
        QStringList result;
        for (const SeenBox &box : boxes)
            result << box.title;
        return result;
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SeenBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.parent = box->parentWidget();
        seen.buttons = box->standardButtons();
        seen.textFormat = box->textFormat();
        if (box->defaultButton())
            seen.defaultButton = box->standardButton(box->defaultButton());
        boxes.append(seen);
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (box->button(QMessageBox::Yes))
            answer = questionAnswers.isEmpty() ? QMessageBox::Cancel : questionAnswers.takeFirst();
        if (QAbstractButton *button = box->button(answer))
            button->click();
        else
            box->reject();
    }

    QTimer m_timer;
};

// The object the pending answers below belong to: the current fixture's, so none outlives its test.
QObject *answerScope();

// Runs `answer` once a modal widget of type T is active (after any message boxes in between).
template <typename T> void whenDialog(std::function<void(T *)> answer)
{
    testsupport::whenShown(
        answerScope(), []() -> QWidget * { return qobject_cast<T *>(QApplication::activeModalWidget()); },
        [answer](QWidget *dialog) { answer(static_cast<T *>(dialog)); }, "whenDialog: no dialog appeared");
}

// Answers the next file dialog with the file `path` under the name filter `filter`, whatever has the
// focus in the dialog and whether or not the folder exists; a dialog that does not take the answer, such as one that
// asks before replacing a file, is cancelled with a warning, so it never waits for a user.
void whenFileDialog(const QString &filter, const QString &path);

// Answers the next popup menu: records its entries in `entries` and chooses `choice` (empty: closes it
// without a choice).
void whenMenu(const QString &choice, QStringList *entries);

// What a test case sets up once: the application's names, a private settings location, the resources.
std::unique_ptr<testsupport::TempSettingsLocation> startTestCase(const QString &applicationName);

// The pieces every test needs, set up afresh for every test function.
class Fixture
{
public:
    Fixture();
    ~Fixture();

    // Signs the client in; false (with a warning) when any step fails.
    bool signIn();
    void createWindow();
    // Waits until the day is loaded: the navigation is unlocked and, when `report`, the report held.
    bool waitIdle(bool report = true, int timeoutMs = testsupport::WaitMs);

    template <typename T> T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Sets the time field and clicks the button, as a user would.
    void pressAt(const char *button, const QTime &time);

    int bookingStrips() const;
    int timeAssignmentStrips() const;
    QStringList timelineLabels() const;

    // Today as the program sees it (a fixed clock's day).
    static int today();
    static QDate date(int yyyymmdd);

    QObject scope; // what answerScope() gives while this fixture lives
    // The file of kept presses of this fixture alone: the test data location is shared by every run.
    QTemporaryDir pendingFolder;
    std::unique_ptr<testsupport::Standin> standin;
    std::unique_ptr<HorolanSettings> settings;
    std::unique_ptr<Horolan> horolan;
    Horolan::UserInfo user;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<BoxWatcher> boxes;
};

// The next report document the stand-in sends is `document`, as a PDF.
void serveReport(standin::Server &server, const QByteArray &document);

// Warnings of the log, for the checks that count diagnostics.
class WarningLog
{
public:
    WarningLog();
    ~WarningLog();
    int count(const QString &message) const;
    QStringList messages() const;
};

// The application's palette made dark (or left as the platform's light one) until this goes out of scope.
class ScopedPalette
{
public:
    explicit ScopedPalette(bool dark);
    ~ScopedPalette();

private:
    QPalette m_before;
};

} // namespace mwtest
