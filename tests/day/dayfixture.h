#pragma once

// The day engine against a fresh stand-in, with no window: a signed-in client, settings kept in memory,
// and the presses run and waited for as a caller outside the window would.

#include "dayengine.h"
#include "dayseed.h"
#include "daysettings.h"
#include "testsupport.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace daytest {

using namespace dayseed;

// The settings the engine reads, in memory.
class MemorySettings : public DaySettings
{
public:
    QString url() const override { return m_url; }
    QString username() const override;
    QString password() const override;
    bool keepUnsentPresses() const override { return keep; }
    void prependProject(const QString &project) override { projects.prepend(project); }
    void prependSubproject(const QString &) override {}
    void prependWorkpackage(const QString &) override {}
    void prependText(const QString &) override {}
    ReminderSettings reminderSettings() const override;
    QDate remindersShownOn() const override { return QDate(); }
    QStringList remindersShown() const override { return {}; }
    void setRemindersShown(const QDate &, const QStringList &) override {}

    QString m_url;
    bool keep = true;
    QStringList projects;
};

// A warning the engine handed out, to the presser or through its signal.
struct Warning
{
    QString title;
    QString text;
};

class DayFixture
{
public:
    DayFixture();
    ~DayFixture();

    bool signIn();
    // The engine, started; its warnings are collected in `warnings`.
    void createEngine();
    // Waits until the day is loaded and nothing runs.
    bool waitSettled(int timeoutMs = testsupport::WaitMs);
    // Runs `press` and waits for its outcome; the warnings handed to the presser go to `warnings`.
    std::optional<PressOutcome> run(const Press &press);
    // Sends what is kept and waits until nothing waits and the day is loaded.
    bool sendAndSettle();
    int warningCount(const QString &title) const;

    QTemporaryDir pendingFolder;
    std::unique_ptr<testsupport::Standin> standin;
    MemorySettings settings;
    std::unique_ptr<Horolan> horolan;
    Horolan::UserInfo user;
    std::unique_ptr<DayEngine> engine;
    QVector<Warning> warnings;
};

// The frame of a test of the day: settings in a location of their own for the run, and for every test
// function a fresh fixture, signed in.
class DayTest : public QObject
{
    Q_OBJECT

public:
    explicit DayTest(const char *applicationName) : m_applicationName(QString::fromLatin1(applicationName)) {}

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    std::unique_ptr<DayFixture> f;

private:
    QString m_applicationName;
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

Press start(const std::optional<QString> &project = std::nullopt, const QTime &time = QTime());
Press end(const QTime &time = QTime());

} // namespace daytest
