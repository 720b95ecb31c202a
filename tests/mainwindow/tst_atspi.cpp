// The window as a screen reader sees it, over the accessibility bus of a private session: a reader finds
// the three editable boxes as editable text under their names and reads back what was typed, finds every
// combo box labelled by its purpose and with its value as text, hears a new value of a box, hears the
// focus come back and the outcome of a press (and no detour of it meanwhile), never learns a character
// typed into a password field, hears each button's own text and a list's menu open on its first entry, hears
// a new day's date once, and finds the timeline's strips as the items of a list.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include "dayengine.h"
#include "pendingstore.h"
#include "startup.h"
#include "timeassignmentdialog.h"
#include "weekview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>

using namespace mwtest;

class TestAtspi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedTextOnTheBus();
    void comboBoxLabelsOnTheBus();
    void pressHeardOnTheBus();
    void passwordNeverOnTheBus();
    void comboBoxValueHeard();
    void dateHeard_data();
    void dateHeard();
    void timelineOnTheBus();
    void buttonsKeepTheirText();
    void contextMenuHeard_data();
    void contextMenuHeard();

private:
    // A reader that listens to the program (see atspi-read.py, mode "listen") until it is destroyed.
    class Listener;
    // Runs the reader with `mode` to its end and gives its output; empty after a failure.
    static QByteArray read(const QString &mode);
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

void TestAtspi::initTestCase()
{
    if (qgetenv("HOROLAN_A11Y_SESSION") != "1")
        QSKIP("no accessibility session (dbus-run-session, Xvfb or the Python AT-SPI bindings missing)");
    m_location = startTestCase(QStringLiteral("horolan-tst-atspi"));
}

void TestAtspi::typedTextOnTheBus()
{
    Fixture f;
    QVERIFY(f.signIn());
    f.settings->setTexte({"Meeting"});
    f.createWindow();
    QVERIFY(f.waitIdle());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));

    const QMap<QString, QString> typed{
        {"comboBoxSubproject", "Kundenportal"}, {"comboBoxWorkpackage", "AP 7"}, {"comboBoxText", "Notes & <b>"}};
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
        QTest::keyClicks(f.child<QComboBox>(it.key().toLatin1().constData())->lineEdit(), it.value());

    QMap<QString, QString> read;
    const QJsonArray fields = QJsonDocument::fromJson(TestAtspi::read(QString())).array();
    QVERIFY(!fields.isEmpty());
    for (const QJsonValue &value : fields) {
        const QJsonObject field = value.toObject();
        if (field.value(QStringLiteral("editable")).toBool())
            read.insert(field.value(QStringLiteral("name")).toString(), field.value(QStringLiteral("text")).toString());
    }
    QCOMPARE(read.value(QStringLiteral("Subproject")), typed.value("comboBoxSubproject"));
    QCOMPARE(read.value(QStringLiteral("Workpackage")), typed.value("comboBoxWorkpackage"));
    QCOMPARE(read.value(QStringLiteral("Text")), typed.value("comboBoxText"));
}

QByteArray TestAtspi::read(const QString &mode)
{
    // The reader's calls are answered by this thread: wait for it with the event loop running.
    QProcess reader;
    QStringList arguments{QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_READER")),
                          QString::number(QCoreApplication::applicationPid())};
    if (!mode.isEmpty())
        arguments << mode;
    reader.start(QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_PYTHON")), arguments);
    if (!reader.waitForStarted(30000))
        return QByteArray();
    (void)QTest::qWaitFor([&]() { return reader.state() == QProcess::NotRunning; }, 120000);
    if (reader.state() != QProcess::NotRunning || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        qWarning() << "reader failed:" << reader.readAllStandardError();
        return QByteArray();
    }
    return reader.readAllStandardOutput();
}

// Each combo box of the entry line and of the time assignment dialog is labelled by exactly its purpose.
void TestAtspi::comboBoxLabelsOnTheBus()
{
    Fixture f;
    QVERIFY(f.signIn());
    f.createWindow();
    QVERIFY(f.waitIdle());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));
    TimeAssignmentDialog dialog({{"P1", "Alpha"}}, *f.settings, f.window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testsupport::WaitMs));

    QMap<QString, QStringList> labels; // window: the labels of its boxes, in order
    QString projectValue;
    const QJsonArray boxes = QJsonDocument::fromJson(read(QStringLiteral("combos"))).array();
    for (const QJsonValue &value : boxes) {
        const QJsonObject box = value.toObject();
        const QJsonArray by = box.value(QStringLiteral("labelledBy")).toArray();
        QStringList names;
        for (const QJsonValue &name : by)
            names << name.toString();
        labels[box.value(QStringLiteral("window")).toString()] << names.join(QLatin1Char('+'));
        if (names == QStringList{QStringLiteral("Project")})
            projectValue = box.value(QStringLiteral("name")).toString();
    }
    QCOMPARE(labels.value(f.window->windowTitle()), (QStringList{"Project", "Subproject", "Workpackage", "Text"}));
    QCOMPARE(labels.value(dialog.windowTitle()), (QStringList{"Project:", "Subproject:", "Workpackage:", "Text:"}));
    // The box itself still says its value.
    QCOMPARE(projectValue, f.child<QComboBox>("comboBoxProject")->currentText());
}

namespace {

// Shows `window` and gives it the input focus, which no window manager does here.
bool showActive(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window, testsupport::WaitMs))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, testsupport::WaitMs);
}

// The texts a label has each time it appears.
class ShownTexts : public QObject
{
public:
    explicit ShownTexts(QLabel *label) : QObject(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            texts << static_cast<QLabel *>(watched)->text();
        return false;
    }
};

} // namespace

class TestAtspi::Listener
{
public:
    Listener()
    {
        m_process.start(QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_PYTHON")),
                        {QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_READER")),
                         QString::number(QCoreApplication::applicationPid()), QStringLiteral("listen")});
    }
    ~Listener()
    {
        if (!finish())
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Tells the reader to stop and waits for it; false when it is still running.
    bool finish()
    {
        m_process.closeWriteChannel();
        return QTest::qWaitFor([this]() { return m_process.state() == QProcess::NotRunning; }, 60000);
    }
    bool ready()
    {
        take();
        return m_ready;
    }
    // Every event heard so far.
    const QList<QJsonObject> &events()
    {
        take();
        return m_events;
    }
    bool heard(const QString &event, const QString &role, const QString &name)
    {
        for (const QJsonObject &e : events())
            if (e.value(QStringLiteral("event")).toString().startsWith(event) &&
                e.value(QStringLiteral("role")).toString() == role &&
                e.value(QStringLiteral("name")).toString() == name)
                return true;
        return false;
    }
    void clear()
    {
        take();
        m_events.clear();
    }
    // The texts of the notifications that appeared.
    QStringList notifications()
    {
        QStringList texts;
        for (const QJsonObject &e : events())
            if (e.value(QStringLiteral("role")).toString() == QLatin1String("notification") &&
                e.value(QStringLiteral("event")).toString().endsWith(QLatin1String(":showing")))
                texts << e.value(QStringLiteral("name")).toString();
        return texts;
    }
    // Waits until the reader hears the program: the program learns of a new listener a moment later, so
    // the focus goes to and fro between two controls until it is heard.
    bool hearsFocus(QWidget *one, QWidget *other)
    {
        if (!QTest::qWaitFor([this]() { return ready(); }, 60000))
            return false;
        return QTest::qWaitFor(
            [&]() {
                QWidget *next = QApplication::focusWidget() == one ? other : one;
                next->setFocus();
                for (const QJsonObject &e : events())
                    if (e.value(QStringLiteral("event")).toString().contains(QLatin1String("focused")))
                        return true;
                return false;
            },
            60000);
    }

private:
    void take()
    {
        m_pending += m_process.readAllStandardOutput();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line == "ready")
                m_ready = true;
            else
                m_events << QJsonDocument::fromJson(line).object();
        }
    }
    QProcess m_process;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
    bool m_ready = false;
};

// After Enter on Switch the reader hears the outcome once, as a notification, and the focus back on the
// button: not on whatever took it while the day reloaded.
void TestAtspi::pressHeardOnTheBus()
{
    FixedClock clock(QTime(9, 0));
    Fixture f;
    QVERIFY(f.signIn());
    seed(f.standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f.createWindow();
    QVERIFY(f.waitIdle());
    QVERIFY(showActive(f.window.get()));
    f.child<QTimeEdit>("timeEditTime")->setTime(QTime(9, 0));

    Listener listener;
    // A notification is heard when it appears, anything else when it is focused or renamed.
    const auto heard = [&](const QString &role, const QString &name) {
        for (const QJsonObject &event : listener.events())
            if (event.value(QStringLiteral("role")).toString() == role &&
                (role != QLatin1String("notification") ||
                 event.value(QStringLiteral("event")).toString().endsWith(QLatin1String(":showing"))) &&
                event.value(QStringLiteral("name")).toString().startsWith(name))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(listener.ready(), 60000);
    // The program learns of a new listener a moment later: focus changes until one is heard.
    auto *date = f.child<QWidget>("dateEditDate");
    auto *start = f.child<QWidget>("pushButtonStart");
    QTRY_VERIFY_WITH_TIMEOUT(
        ((QApplication::focusWidget() == start ? date : start)->setFocus(), heard("push button", "Switch")), 60000);
    start->setFocus();
    listener.clear();

    QTest::keyClick(start, Qt::Key_Return);
    // An hour from 08:00 to the press at 09:00.
    const QString outcome = QStringLiteral("Assigned time: 01:00h");
    QTRY_COMPARE_WITH_TIMEOUT(f.child<QLabel>("labelAssignedTime")->text(), outcome, testsupport::WaitMs);
    QVERIFY(f.waitIdle());
    QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("notification"), outcome), testsupport::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("push button"), QStringLiteral("Switch")), testsupport::WaitMs);
    const QList<QJsonObject> events = listener.events();
    int notifications = 0;
    for (const QJsonObject &event : events)
        notifications += event.value(QStringLiteral("role")).toString() == QLatin1String("notification") &&
                         event.value(QStringLiteral("event")).toString().endsWith(QLatin1String(":showing"));
    QCOMPARE(notifications, 1);
    // The last focus heard is the button's.
    QJsonObject lastFocus;
    for (const QJsonObject &event : events)
        if (event.value(QStringLiteral("event")).toString().contains(QLatin1String("focused")))
            lastFocus = event;
    QCOMPARE(lastFocus.value(QStringLiteral("name")).toString(), QStringLiteral("Switch"));
    // Nothing after the buttons was heard taking the focus on the way, while Start and End were locked.
    for (const QJsonObject &event : events)
        if (event.value(QStringLiteral("event")).toString().contains(QLatin1String("focused")))
            QVERIFY2(event.value(QStringLiteral("role")).toString() != QLatin1String("page tab list") &&
                         event.value(QStringLiteral("name")).toString() != QLatin1String("End"),
                     QJsonDocument(event).toJson().constData());

    // A new project in the box is heard as the box's new name, which on Linux is its value.
    auto *project = f.child<QComboBox>("comboBoxProject");
    project->setFocus();
    const int other = project->findData(QStringLiteral("P2"));
    QVERIFY(other > 0);
    project->setCurrentIndex(other);
    const QString value = project->currentText();
    QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("combo box"), value), testsupport::WaitMs);

    QVERIFY(listener.finish());
}

// Typed into every password field of every dialog, a password reaches the bus neither in an event nor in
// what the field's interfaces answer; the reader still learns that something was typed (one star each).
void TestAtspi::passwordNeverOnTheBus()
{
    Fixture f;
    QVERIFY(f.signIn());
    QNetworkAccessManager manager;
    const QString password = QStringLiteral("Qx7#vZ");
    int fields = 0;
    for (const QString &name : dialogNames()) {
        std::unique_ptr<QDialog> dialog = makeDialog(name, f, &manager);
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        QList<QLineEdit *> secret;
        for (QLineEdit *edit : edits)
            if (edit->echoMode() != QLineEdit::Normal)
                secret << edit;
        if (secret.isEmpty())
            continue;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), testsupport::WaitMs));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get(), testsupport::WaitMs));

        Listener listener;
        QTRY_VERIFY_WITH_TIMEOUT(listener.ready(), 60000);
        // The program learns of a new listener a moment later: type until the field's first change is heard.
        QLineEdit *first = secret.first();
        first->setFocus();
        const auto changeHeard = [&]() {
            for (const QJsonObject &e : listener.events())
                if (e.value(QStringLiteral("role")).toString() == QLatin1String("password text") &&
                    e.contains(QStringLiteral("text")))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT((QTest::keyClick(first, Qt::Key_A), changeHeard()), 60000);
        for (QLineEdit *edit : secret) {
            ++fields;
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, password);
            QTest::keyClick(edit, Qt::Key_Backspace);
            edit->setText(password);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            edit->setText(password);
        }
        // What the reader reads from the fields after typing, then everything that was heard once the last
        // change has arrived (the whole password set as stars).
        QList<QJsonObject> seen;
        const QJsonArray read = QJsonDocument::fromJson(TestAtspi::read(QString())).array();
        QVERIFY(!read.isEmpty());
        for (const QJsonValue &value : read)
            seen << value.toObject();
        const QString stars(password.size(), QLatin1Char('*'));
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(listener.events().cbegin(), listener.events().cend(),
                        [&](const QJsonObject &e) { return e.value(QStringLiteral("text")).toString() == stars; }),
            testsupport::WaitMs);
        seen << listener.events();
        int passwordObjects = 0;
        for (const QJsonObject &object : seen) {
            if (object.value(QStringLiteral("role")).toString() != QLatin1String("password text"))
                continue;
            ++passwordObjects;
            const QString said =
                object.value(QStringLiteral("text")).toString() + object.value(QStringLiteral("name")).toString();
            for (const QChar c : password)
                QVERIFY2(!said.contains(c),
                         qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(object).toJson())));
        }
        QVERIFY(passwordObjects > secret.size());
    }
    QVERIFY(fields > 0);
}

// A combo box the user cannot type into carries its value as text (Orca reads a box's value from there
// on focus), and a new value chosen with the arrow keys is heard as the box taking the focus with it
// (Orca speaks no new name of a combo box).
void TestAtspi::comboBoxValueHeard()
{
    Fixture f;
    QVERIFY(f.signIn());
    f.createWindow();
    QVERIFY(f.waitIdle());
    QVERIFY(showActive(f.window.get()));
    auto *project = f.child<QComboBox>("comboBoxProject");
    QTRY_VERIFY(project->count() > 1);
    QVERIFY(f.waitIdle());

    QString text;
    const QJsonArray boxes = QJsonDocument::fromJson(read(QStringLiteral("combos"))).array();
    for (const QJsonValue &value : boxes) {
        const QJsonObject box = value.toObject();
        if (box.value(QStringLiteral("labelledBy")).toArray() == QJsonArray{QStringLiteral("Project")})
            text = box.value(QStringLiteral("text")).toString();
    }
    QCOMPARE(text, project->currentText());

    Listener listener;
    QTRY_VERIFY_WITH_TIMEOUT(listener.ready(), 60000);
    auto *date = f.child<QWidget>("dateEditDate");
    QTRY_VERIFY_WITH_TIMEOUT(((QApplication::focusWidget() == project ? date : project)->setFocus(),
                              listener.heard(QStringLiteral("object:state-changed:focused"),
                                             QStringLiteral("combo box"), project->currentText())),
                             60000);
    project->setFocus();
    listener.clear();
    for (int press = 0; press < 3; ++press) {
        // As the arrow keys change it, while the box has the focus.
        project->setCurrentIndex(1 - project->currentIndex());
        const QString value = project->currentText();
        QTRY_VERIFY_WITH_TIMEOUT(
            listener.heard(QStringLiteral("object:state-changed:focused"), QStringLiteral("combo box"), value),
            testsupport::WaitMs);
        listener.clear();
    }
}

void TestAtspi::dateHeard_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("german");
    for (const char *way : {"previous day", "next day", "View, Today", "Enter on a week row"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(way)))) << way << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, German").arg(QLatin1String(way)))) << way << true;
    }
    // The same day loaded again is no news; of two days asked for at once only the second is told.
    QTest::newRow("Refresh") << "Refresh" << false;
    QTest::newRow("two days at once") << "two days at once" << false;
}

// A new day shown is heard once, as its date in the program's language, however it was chosen.
void TestAtspi::dateHeard()
{
    QFETCH(QString, way);
    QFETCH(bool, german);
    const QLocale before;
    QTranslator own;
    if (german) {
        QVERIFY(own.load(QStringLiteral(":/horolan/translations/horolan_de.qm")));
        QCoreApplication::installTranslator(&own);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    } else {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Austria));
    }
    const auto restore = qScopeGuard([&]() {
        QCoreApplication::removeTranslator(&own);
        QLocale::setDefault(before);
    });
    Fixture f;
    QVERIFY(f.signIn());
    const QDate today = QDate::currentDate();
    // A day of this week other than today, for the week's row.
    const QDate otherDay = today.dayOfWeek() == 1 ? today.addDays(1) : today.addDays(-1);
    seed(f.standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f.createWindow();
    QVERIFY(f.waitIdle());
    QVERIFY(showActive(f.window.get()));
    auto *date = f.child<QDateEdit>("dateEditDate");
    auto *tabs = f.child<QTabWidget>("tabWidget");
    if (way == QLatin1String("View, Today")) {
        date->setDate(today.addDays(-3));
        QVERIFY(f.waitIdle());
    }
    QTreeWidget *days = nullptr;
    if (way == QLatin1String("Enter on a week row")) {
        tabs->setCurrentWidget(f.child<QWidget>("tabWeek"));
        QTRY_VERIFY(f.child<WeekView>("weekView")->isCurrent());
        days = f.child<QTreeWidget>("treeWidgetDays");
        for (int row = 0; row < days->topLevelItemCount(); ++row)
            if (days->topLevelItem(row)->data(0, Qt::UserRole).toDate() == otherDay)
                days->setCurrentItem(days->topLevelItem(row));
        QCOMPARE(days->currentItem()->data(0, Qt::UserRole).toDate(), otherDay);
    }

    // Every announcement as the program makes it: the bus may merge two that follow at once.
    ShownTexts made(f.child<QLabel>("labelAnnouncement"));
    Listener listener;
    auto *prev = f.child<QWidget>("pushButtonPrev");
    auto *next = f.child<QWidget>("pushButtonNext");
    QVERIFY(listener.hearsFocus(days ? static_cast<QWidget *>(tabs->tabBar()) : next, days ? days : prev));
    QDate expected;
    QDate notExpected;
    if (way == QLatin1String("previous day")) {
        prev->setFocus();
        listener.clear();
        QTest::keyClick(prev, Qt::Key_Space);
        expected = today.addDays(-1);
    } else if (way == QLatin1String("next day")) {
        next->setFocus();
        listener.clear();
        QTest::keyClick(next, Qt::Key_Space);
        expected = today.addDays(1);
    } else if (way == QLatin1String("View, Today")) {
        next->setFocus();
        listener.clear();
        f.child<QAction>("actionToday")->trigger();
        expected = today;
    } else if (way == QLatin1String("Enter on a week row")) {
        days->setFocus();
        listener.clear();
        QTest::keyClick(days, Qt::Key_Return);
        expected = otherDay;
    } else if (way == QLatin1String("Refresh")) {
        next->setFocus();
        listener.clear();
        f.child<QAction>("actionRefresh")->trigger();
        notExpected = today;
    } else {
        next->setFocus();
        listener.clear();
        // As a row of the week or the month does, twice before the first day has loaded.
        date->setDate(today.addDays(-2));
        date->setDate(today.addDays(-5));
        notExpected = today.addDays(-2);
        expected = today.addDays(-5);
    }
    // The bridge hands key events to the program again once the readers have seen them.
    QTRY_COMPARE_WITH_TIMEOUT(date->date(), expected.isValid() ? expected : today, testsupport::WaitMs);
    QVERIFY(f.waitIdle());
    // The last reload's outcome is heard in any case, after the date when there is one; wait for it, then
    // look at everything heard.
    const QString long_ = expected.isValid() ? QLocale().toString(expected, QLocale::LongFormat) : QString();
    const QString outcome = f.child<QLabel>("labelAssignedTime")->text();
    QTRY_VERIFY_WITH_TIMEOUT(listener.notifications().filter(long_ + QStringLiteral(". ") + outcome).size() > 0 ||
                                 (long_.isEmpty() && listener.notifications().filter(outcome).size() > 0),
                             testsupport::WaitMs);
    const QStringList heard = listener.notifications();
    const QString all = heard.join(QLatin1Char('|')) + QStringLiteral(" / made: ") + made.texts.join(QLatin1Char('|'));
    if (expected.isValid()) {
        QVERIFY2(made.texts.filter(long_).size() == 1, qPrintable(all));
        // The reader asks for an appearing label's name only when it takes up the event, so on a loaded
        // machine an earlier appearance may be read with this text too: once is counted in the program.
        QVERIFY2(!heard.filter(long_).isEmpty(), qPrintable(heard.join(QLatin1Char('|'))));
        // The date comes first, in the program's language.
        QVERIFY2(heard.filter(long_).first().startsWith(long_), qPrintable(heard.join(QLatin1Char('|'))));
        if (german)
            QVERIFY2(long_.contains(QLocale(QLocale::German).dayName(expected.dayOfWeek())), qPrintable(long_));
    }
    if (notExpected.isValid()) {
        const QString other = QLocale().toString(notExpected, QLocale::LongFormat);
        QVERIFY2(heard.filter(other).isEmpty() && made.texts.filter(other).isEmpty(), qPrintable(all));
    }
}

// The strips are read as the items of a list, each by what it shows; a press kept while the server
// cannot be reached is named as that, waiting or parked, never by a number below zero.
void TestAtspi::timelineOnTheBus()
{
    FixedClock clock(QTime(17, 0));
    Fixture f;
    QVERIFY(f.signIn());
    auto &server = f.standin->server();
    f.createWindow();
    QVERIFY(f.waitIdle());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));
    // A Start at 09:12 while the server is gone: kept, waiting.
    server.stop();
    Press start;
    start.kind = Press::Kind::Start;
    start.time = QTime(9, 12);
    start.project = QStringLiteral("P1");
    bool done = false;
    f.window->press(start, [&done](const PressOutcome &) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, testsupport::WaitMs);
    QVERIFY(f.waitIdle(false));
    QCOMPARE(f.window->engine().pendingStore()->waitingCount(), 1);

    const auto items = [this]() {
        QMap<QString, QJsonObject> byName;
        for (const QJsonValue &value : QJsonDocument::fromJson(read(QStringLiteral("items"))).array())
            byName.insert(value.toObject().value(QStringLiteral("name")).toString(), value.toObject());
        return byName;
    };
    QMap<QString, QJsonObject> found = items();
    const QJsonObject kept = found.value(QStringLiteral("Start kept, not yet sent, 09:12"));
    QVERIFY2(!kept.isEmpty(), qPrintable(QStringList(found.keys()).join(QLatin1Char('|'))));
    QCOMPARE(kept.value(QStringLiteral("parentRole")).toString(), QStringLiteral("list"));
    const QJsonObject open = found.value(QStringLiteral("Alpha (P1), open since 09:12, Not yet sent"));
    QVERIFY2(!open.isEmpty(), qPrintable(QStringList(found.keys()).join(QLatin1Char('|'))));
    QCOMPARE(open.value(QStringLiteral("parentRole")).toString(), QStringLiteral("list"));
    for (const QString &name : found.keys())
        QVERIFY2(!name.contains(QLatin1String("-1")), qPrintable(name));
    QVERIFY(!open.value(QStringLiteral("description")).toString().contains(QLatin1Char('-')));

    // The day was booked elsewhere meanwhile, 08:00 to 10:00: the kept Start is parked.
    QVERIFY(server.start());
    const int startId = addBooking(server, Fixture::today(), 80000, "K");
    addTimeAssignment(server, Fixture::today(), 0, 20000, "P2");
    const int endId = addBooking(server, Fixture::today(), 100000, "G");
    f.window->engine().sendKept();
    QTRY_VERIFY_WITH_TIMEOUT(f.window->engine().pendingStore()->parkedCount() == 1, testsupport::WaitMs);
    QVERIFY(f.waitIdle(false));
    found = items();
    const QStringList names{QStringLiteral("START at 08:00, booking %1").arg(startId),
                            QStringLiteral("Beta (P2), 02:00 hours"),
                            QStringLiteral("END at 10:00, booking %1").arg(endId),
                            QStringLiteral("Start at 09:12 on %1 (P1), parked: not sent")
                                .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat))};
    for (const QString &name : names) {
        QVERIFY2(found.contains(name),
                 qPrintable(name + QStringLiteral(" not in ") + QStringList(found.keys()).join(QLatin1Char('|'))));
        QCOMPARE(found.value(name).value(QStringLiteral("parentRole")).toString(), QStringLiteral("list"));
    }
}

// A button that a label is related to is spoken by the label alone (Orca says the label instead of the
// name): the label must say what the button's own text says. The check box of the settings for an
// unreachable server is heard with both.
void TestAtspi::buttonsKeepTheirText()
{
    Fixture f;
    QVERIFY(f.signIn());
    QNetworkAccessManager manager;
    QString keepUnsent;
    for (const QString &name : dialogNames()) {
        std::unique_ptr<QDialog> dialog = makeDialog(name, f, &manager);
        if (dialog->findChildren<QAbstractButton *>().isEmpty())
            continue;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), testsupport::WaitMs));
        // The dialog reaches the bus a moment after it is shown.
        QJsonArray buttons;
        const auto inDialog = [&]() {
            buttons = QJsonDocument::fromJson(read(QStringLiteral("buttons"))).array();
            for (const QJsonValue &value : buttons)
                if (value.toObject().value(QStringLiteral("window")).toString() == dialog->windowTitle())
                    return true;
            return false;
        };
        QVERIFY(QTest::qWaitFor(inDialog, 60000));
        for (const QJsonValue &value : buttons) {
            const QJsonObject button = value.toObject();
            if (button.value(QStringLiteral("window")).toString() != dialog->windowTitle())
                continue;
            QStringList labels;
            for (const QJsonValue &label : button.value(QStringLiteral("labelledBy")).toArray())
                labels << label.toString();
            const QString own = button.value(QStringLiteral("name")).toString();
            const QString spoken = labels.isEmpty() ? own : labels.join(QLatin1Char(' '));
            const QRegularExpression nonWord(QStringLiteral("[\\W_]+"));
            const QStringList spokenWords = spoken.split(nonWord, Qt::SkipEmptyParts);
            for (const QString &word : own.split(nonWord, Qt::SkipEmptyParts))
                QVERIFY2(spokenWords.contains(word),
                         qPrintable(name + QStringLiteral(": \"") + own + QStringLiteral("\" heard as \"") + spoken +
                                    QLatin1Char('"')));
            if (own.contains(QLatin1String("Keep Start and End")))
                keepUnsent = spoken + QStringLiteral(", ") + button.value(QStringLiteral("role")).toString();
        }
    }
    QCOMPARE(keepUnsent, QStringLiteral("Server unreachable: Keep Start and End and send them later, check box"));
}

void TestAtspi::contextMenuHeard_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<bool>("shiftF10");
    QTest::addColumn<QString>("first");

    QTest::newRow("booking, Menu") << "treeViewBookings" << true << false << "Edit booking";
    QTest::newRow("booking, Shift+F10") << "treeViewBookings" << true << true << "Edit booking";
    QTest::newRow("time assignment, Menu") << "treeViewTimeAssignments" << true << false << "Edit time assignment";
    QTest::newRow("no row, Shift+F10") << "treeViewTimeAssignments" << false << true << "Create time assignment";
}

// The Menu key and Shift+F10 on a list open its menu on the first entry, which a screen reader hears
// taking the focus; Escape closes it.
void TestAtspi::contextMenuHeard()
{
    QFETCH(QString, view);
    QFETCH(bool, onRow);
    QFETCH(bool, shiftF10);
    QFETCH(QString, first);
    Fixture f;
    QVERIFY(f.signIn());
    seed(f.standin->server(), {"B K 080000", "T 000000 010000 P1", "B G 090000"});
    f.createWindow();
    f.child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f.waitIdle());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get(), testsupport::WaitMs));
    auto *list = f.child<QTreeView>(view.toLatin1().constData());
    QTRY_VERIFY(list->model()->rowCount() > 0);

    Listener listener;
    QTRY_VERIFY_WITH_TIMEOUT(listener.ready(), 60000);
    auto *date = f.child<QWidget>("dateEditDate");
    const auto listHeard = [&]() {
        for (const QJsonObject &e : listener.events())
            if (e.value(QStringLiteral("event")).toString().contains(QLatin1String("focused")) &&
                e.value(QStringLiteral("name")).toString() == list->accessibleName())
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(((QApplication::focusWidget() == list ? date : list)->setFocus(), listHeard()), 60000);
    list->setFocus();
    list->setCurrentIndex(onRow ? list->model()->index(0, 0) : QModelIndex());
    listener.clear();

    // The menu runs its own loop: listened to from within it, then closed. The key reaches the list once
    // the accessibility bus has passed it on.
    bool heard = false;
    bool closed = false;
    QObject context;
    testsupport::whenShown(
        &context, []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [&](QWidget *menu) {
            heard = QTest::qWaitFor(
                [&]() {
                    return listener.heard(QStringLiteral("object:state-changed:focused"), QStringLiteral("menu item"),
                                          first);
                },
                testsupport::WaitMs);
            QTest::keyClick(menu, Qt::Key_Escape);
            closed = true;
        },
        "no menu appeared");
    if (shiftF10)
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    else
        QTest::keyClick(list, Qt::Key_Menu);
    QTRY_VERIFY_WITH_TIMEOUT(closed, testsupport::WaitMs * 2);
    QStringList said;
    for (const QJsonObject &event : listener.events())
        said << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
    QVERIFY2(heard, qPrintable(said.join(QLatin1Char('\n'))));
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

QTEST_MAIN(TestAtspi)
#include "tst_atspi.moc"
