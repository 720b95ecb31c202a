// What the process sets up before the application object exists: OpenGL off on X11 unless the user chose.
#include "startup.h"

#include <QtTest>

// Each row sets or unsets QT_XCB_GL_INTEGRATION, runs horolanBeforeApplication() and compares what
// the variable holds afterwards. The slot reads the result into locals and puts the old
// environment back before it checks anything, so one row does not leak into the next.
class TestBeforeApplication : public QObject
{
    Q_OBJECT

private slots:
    void glIntegration_data();
    void glIntegration();
};

void TestBeforeApplication::glIntegration_data()
{
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("unset: none") << false << QByteArray() << QByteArray("none");
    QTest::newRow("the user's choice stays") << true << QByteArray("xcb_glx") << QByteArray("xcb_glx");
    QTest::newRow("set empty: stays empty") << true << QByteArray("") << QByteArray("");
}

void TestBeforeApplication::glIntegration()
{
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, expected);
    const QByteArray before = qgetenv("QT_XCB_GL_INTEGRATION");
    // qgetenv() returns an empty array for an unset variable as well as for an empty one, so this
    // flag keeps them apart.
    const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (userSet)
        qputenv("QT_XCB_GL_INTEGRATION", userValue);
    else
        qunsetenv("QT_XCB_GL_INTEGRATION");

    horolanBeforeApplication();
    const bool set = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    const QByteArray value = qgetenv("QT_XCB_GL_INTEGRATION");

    // QVERIFY and QCOMPARE return from the slot on failure, so checking before this restore would
    // skip it.
    if (wasSet)
        qputenv("QT_XCB_GL_INTEGRATION", before);
    else
        qunsetenv("QT_XCB_GL_INTEGRATION");
    QVERIFY(set);
    QCOMPARE(value, expected);
}

// No application object: the function runs before one exists.
QTEST_APPLESS_MAIN(TestBeforeApplication)
#include "tst_beforeapplication.moc"
