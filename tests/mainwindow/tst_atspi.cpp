// The window as a screen reader sees it, over the accessibility bus of a private session: a reader finds
// the three editable boxes as editable text under their names and reads back what was typed, finds every
// combo box labelled by its purpose and with its value as text, hears a new value of a box, hears the
// focus come back and the outcome of a press (and no detour of it meanwhile), never learns a character
// typed into a password field, hears each button's own text and a list's menu open on its first entry.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include "startup.h"
#include "timeassignmentdialog.h"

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
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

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
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));
    // No window manager runs here: the window takes the input focus itself.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get(), testsupport::WaitMs));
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
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), testsupport::WaitMs));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get(), testsupport::WaitMs));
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
