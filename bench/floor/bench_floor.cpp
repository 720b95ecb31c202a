// Peak memory of the program with a loaded day beside the framework's floor, measured in the same run.
// Each side is its own process: bench_floor_window (an empty QMainWindow on Qt Widgets alone) and
// bench_floor_program (the real start-up with the program's own libraries, against a stand-in that this
// process runs, with the settings filled in). They alternate, three runs each; the medians are compared.
// Both sides run on the platform plugin of this process's environment (QT_QPA_PLATFORM), named in every
// figure. The floor runs as Qt sets a window up by default (the program's own start-up turns OpenGL off on
// X11; the floor keeps what the user's environment says). Goals on xcb, where the users' X11 desktops are:
// with Qt 5, whose default floor carries the software OpenGL stack, the program's peak at most 0.65 times the
// floor's; with Qt 6 at most 1.5 times. The offscreen plugin's floor is a fraction of a real display's, so there the
// ratio says more about the plugin than about the program and has no goal. scripts/bench runs it on both.

#include "../benchresult.h"
#include "../signedinprofile.h"

#include <horolansettings.h>
#include <passwordstore.h>
#include <standin/server.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 3;
constexpr double Goal = QT_VERSION_MAJOR == 5 ? 0.65 : 1.5;

struct Memory
{
    long peak = -1, anonymous = 0, file = 0; // KiB
};

// Runs one side and reads its three RESULT lines (peak, anonymous, file-backed); peak -1 when it failed.
Memory memoryOf(const QString &program, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, {});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        std::fprintf(stderr, "%s did not finish\n", qPrintable(program));
        return {};
    }
    std::vector<long> values;
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 6 && fields[0] == "RESULT")
            values.push_back(fields[2].toLong());
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || values.size() != 3 || values[0] <= 0) {
        std::fprintf(stderr, "%s ended with %d without its figures:\n%s\n", qPrintable(program), child.exitCode(),
                     child.readAllStandardError().constData());
        return {};
    }
    return {values[0], values[1], values[2]};
}

// The run with the median peak, so that its breakdown belongs to the figure shown.
Memory median(std::vector<Memory> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Memory &a, const Memory &b) { return a.peak < b.peak; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    standin::Options options;
    options.quiet = true;
    standin::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    const QString baseUrl = QString::fromStdString(server.baseUrl());

    // The program's settings: its XDG folders point here, filled the way start-up reads them.
    QTemporaryDir home;
    QProcessEnvironment environment = bench::signedInProfile(home.path(), baseUrl);
    // Both sides as a user starts them: the floor as Qt sets it up, the program with its own choice.
    environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));

    const QDir here(QCoreApplication::applicationDirPath());
#if defined(Q_OS_WIN)
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    const QString floorProgram = here.filePath(QStringLiteral("bench_floor_window") + suffix);
    const QString realProgram = here.filePath(QStringLiteral("bench_floor_program") + suffix);
    std::vector<Memory> floors, programs;
    for (int run = 0; run < Runs; ++run) {
        const Memory floor = memoryOf(floorProgram, environment);
        const Memory program = memoryOf(realProgram, environment);
        if (floor.peak <= 0 || program.peak <= 0)
            return 1;
        floors.push_back(floor);
        programs.push_back(program);
    }
    server.stop();

    const Memory floor = median(floors);
    const Memory program = median(programs);
    const double ratio = double(program.peak) / double(floor.peak);
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")).toStdString();
    const bool judged = platform == "xcb";
    std::printf("peak RSS on the %s platform, median of %d runs each    peak KiB   (anonymous + file-backed)\n",
                platform.c_str(), Runs);
    std::printf("  empty Qt Widgets main window (floor): %8ld   (%ld + %ld)\n", floor.peak, floor.anonymous,
                floor.file);
    std::printf("  program with a loaded day:            %8ld   (%ld + %ld)\n", program.peak, program.anonymous,
                program.file);
    if (judged)
        std::printf("  program / floor:                      %8.2f (goal <= %.2g) %s\n", ratio, Goal,
                    ratio <= Goal ? "met" : "MISSED");
    else
        std::printf("  program / floor:                      %8.2f (goal judged on xcb only)\n", ratio);
    const std::string on = ", " + platform + ", Qt " + std::to_string(QT_VERSION_MAJOR);
    bench::result("peak RSS, empty Qt Widgets main window (floor)" + on, floor.peak, 0, "KiB");
    bench::result("peak RSS, program with a loaded day" + on, program.peak, 0, "KiB");
    if (judged)
        bench::result("peak RSS, program / floor" + on, ratio, 2, "x", bench::text("<= %.2g", Goal),
                      bench::holds(ratio <= Goal));
    else
        bench::result("peak RSS, program / floor" + on, ratio, 2, "x");
    bench::result("resident anonymous (heap), program - floor" + on, program.anonymous - floor.anonymous, 0, "KiB");
    bench::result("resident file-backed (libraries), program - floor" + on, program.file - floor.file, 0, "KiB");
    return 0;
}
