// The entry line as a screen reader sees it: over the accessibility bus of a private session, a reader
// finds the three editable boxes as editable text under their names and reads back what was typed.

#include "mainwindowfixture.h"

#include "startup.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace mwtest;

class TestAtspi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedTextOnTheBus();

private:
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

    // The reader's calls are answered by this thread: wait for it with the event loop running.
    QProcess reader;
    reader.start(
        QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_PYTHON")),
        {QString::fromLocal8Bit(qgetenv("HOROLAN_ATSPI_READER")), QString::number(QCoreApplication::applicationPid())});
    QVERIFY(reader.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 120000);
    QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0,
             reader.readAllStandardError().constData());

    QMap<QString, QString> read;
    const QJsonArray fields = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    for (const QJsonValue &value : fields) {
        const QJsonObject field = value.toObject();
        if (field.value(QStringLiteral("editable")).toBool())
            read.insert(field.value(QStringLiteral("name")).toString(), field.value(QStringLiteral("text")).toString());
    }
    QCOMPARE(read.value(QStringLiteral("Subproject")), typed.value("comboBoxSubproject"));
    QCOMPARE(read.value(QStringLiteral("Workpackage")), typed.value("comboBoxWorkpackage"));
    QCOMPARE(read.value(QStringLiteral("Text")), typed.value("comboBoxText"));
}

QTEST_MAIN(TestAtspi)
#include "tst_atspi.moc"
