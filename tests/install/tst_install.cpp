// The tree that `cmake --install` lays out, checked the way the desktop and the program will use it.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Passed by applicationDirFollowsSymlink() and recognised by main(); both have to use the same
// text, or the child would run the tests instead.
const char *const PrintDirArgument = "--print-application-dir";
const QString AppstreamId = QStringLiteral("example.ostrel_software.horolan");

// A file that cannot be opened gives the same empty string as an empty file, so callers check for
// empty before they look at the content.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What dpkg-gencontrol writes as Installed-Size for the tree at `root`: every file and link its size in
// KiB rounded up (a hard-linked file once), every other entry 1, the top included. -1 when an entry cannot
// be read.
qint64 dpkgInstalledSize(const QString &root)
{
    // Starts at 1 for the top directory, which the iterator does not return.
    qint64 kib = 1;
    // Device and inode together identify a file, as an inode number is unique only within one file
    // system.
    QSet<QPair<dev_t, ino_t>> seen;
    // Hidden brings in dot files and System brings in links whose target is missing. Links to
    // directories are not followed, so nothing outside the tree is counted.
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat entry;
        // lstat() describes a link itself; stat() would add the size of its target, which is
        // counted on its own already.
        if (::lstat(QFile::encodeName(it.next()).constData(), &entry) != 0)
            return -1;
        if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
            kib += 1;
            continue;
        }
        // Only files with more than one link are remembered, so a second name for the same file is
        // passed over and ordinary files do not fill the set.
        if (seen.contains({entry.st_dev, entry.st_ino}))
            continue;
        if (entry.st_nlink > 1)
            seen.insert({entry.st_dev, entry.st_ino});
        // Rounds up to whole KiB: 0 bytes give 0, 1 and 1024 give 1, 1025 gives 2.
        kib += (qint64(entry.st_size) + 1023) / 1024;
    }
    return kib;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void nothingButTheProgram();
    void binLinkPointsIntoPrivateDir();
    void applicationDirFollowsSymlink();
    void frameworkCatalogueLoads();
    void desktopEntryMatchesInstalledFiles();
    void metainfoMatchesDesktopEntryAndVersion();
    void appstreamAcceptsInstalledTree();
    void debianPackage();

private:
    // Holds the whole installed tree for the life of the test object and is removed with it.
    QTemporaryDir m_destDir;
    QString m_prefix;

    // Paths relative to the prefix. The installed tree and the Debian package are both held to
    // this one list, so a newly installed file has to be added here once.
    QStringList expectedFiles() const;
};

// Installs once for all tests; those that look at the installed tree rely on m_prefix and on this
// step having succeeded. A failure here keeps the others from running.
void TestInstall::initTestCase()
{
    QVERIFY(m_destDir.isValid());
    m_prefix = m_destDir.path() + QStringLiteral("/usr");

    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix: files land in <destDir>/usr, while the install
    // itself works with /usr, as a package build does.
    env.insert(QStringLiteral("DESTDIR"), m_destDir.path());
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Without the component, everything else in the build tree that has install rules would be
    // laid out as well.
    install.start(QStringLiteral(HOROLAN_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(HOROLAN_BINARY_DIR), QStringLiteral("--prefix"),
                   QStringLiteral("/usr"), QStringLiteral("--component"), QStringLiteral("horolan")});
    QVERIFY(install.waitForFinished(120000));
    // Both channels are merged, so the text shown on failure holds CMake's errors in their place
    // among its other output.
    const QByteArray output = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, output.constData());
}

QStringList TestInstall::expectedFiles() const
{
    QStringList files{QStringLiteral("bin/horolan"),
                      QStringLiteral("lib/horolan/horolan"),
                      QStringLiteral("lib/horolan/modules/horolan_pdftext.so"),
                      QStringLiteral("share/applications/example.ostrel_software.horolan.desktop"),
                      QStringLiteral("share/metainfo/") + AppstreamId + QStringLiteral(".metainfo.xml"),
                      QStringLiteral("share/icons/hicolor/scalable/apps/horolan.svg"),
                      QStringLiteral("share/doc/horolan/copyright"),
                      QStringLiteral("share/doc/horolan/changelog.Debian.gz"),
                      QStringLiteral("share/man/man1/horolan.1.gz"),
                      QStringLiteral("share/lintian/overrides/horolan")};
    // The framework's catalogue of every interface language but English, as CMake read them from the list.
    for (const QString &code : QStringLiteral(HOROLAN_QT_LANGUAGES).split(QLatin1Char(','), Qt::SkipEmptyParts))
        files << QStringLiteral("lib/horolan/translations/qt_%1.qm").arg(code);
    // One PNG for each of these sizes, in the folder named after it; installedFiles() compares the
    // image with that name.
    for (int size : {48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/horolan.png").arg(size);
    return files;
}

// One row for each file, so a missing one is reported under its own path and the rest are still
// checked.
void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &file : expectedFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestInstall::installedFiles()
{
    QFETCH(QString, path);
    const QFileInfo info(m_prefix + QLatin1Char('/') + path);
    // QFileInfo follows links, so for bin/horolan this also fails when the link is there but its
    // target is not.
    QVERIFY2(info.exists(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);

    if (path == QLatin1String("lib/horolan/horolan"))
        QVERIFY(info.isExecutable());
    if (path.startsWith(QLatin1String("share/icons/"))) {
        // An icon is as large as the folder it is in says (the scalable one draws at any size).
        const QString folder = path.section(QLatin1Char('/'), 3, 3);
        // Sections count from 0: in share/icons/hicolor/64x64/apps/horolan.png number 3 is 64x64.
        if (folder == QLatin1String("scalable")) {
            QFile svg(info.filePath());
            QVERIFY(svg.open(QIODevice::ReadOnly));
            QVERIFY(svg.readAll().contains("<svg "));
        } else {
            // canRead() fails for a file that only bears the name of an image. The size put
            // together as "64x64" must then equal the folder name.
            QImageReader reader(info.filePath());
            QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
            QCOMPARE(QStringLiteral("%1x%2").arg(reader.size().width()).arg(reader.size().height()), folder);
        }
    }
}

// The stand-in, tests and benchmarks share the build tree; none of them may reach the package.
void TestInstall::nothingButTheProgram()
{
    QSet<QString> found;
    // Walks from the destination directory, not from the prefix, so a file installed beside usr is
    // found too; its relative path then starts with ../ and matches no expected one.
    QDirIterator it(m_destDir.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found.insert(QDir(m_prefix).relativeFilePath(it.filePath()));
    }
    // The bin link counts as a file only when it resolves; list it explicitly.
    found.insert(QStringLiteral("bin/horolan"));
    const QStringList expected = expectedFiles();
    const QSet<QString> wanted(expected.cbegin(), expected.cend());
    // Looks for surplus files only; missing ones are the business of installedFiles().
    QStringList extra = (found - wanted).values();
    extra.sort();
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char(' '))));
}

// A relative link keeps working wherever the tree is unpacked (DESTDIR, dpkg -x, the real /usr).
void TestInstall::binLinkPointsIntoPrivateDir()
{
    const QFileInfo link(m_prefix + QStringLiteral("/bin/horolan"));
    QVERIFY(link.isSymLink());
    // symLinkTarget() gives an absolute path even for a relative link. Both sides are made
    // canonical, so links in the temporary directory's own path make no difference.
    const QString target = QFile::symLinkTarget(link.filePath());
    QCOMPARE(QFileInfo(target).canonicalFilePath(),
             QFileInfo(m_prefix + QStringLiteral("/lib/horolan/horolan")).canonicalFilePath());

    // Since symLinkTarget() hides whether the link is relative, its stored text is read directly.
    QByteArray raw(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link.filePath()).constData(), raw.data(), raw.size());
    QVERIFY(length > 0);
    // readlink() adds no terminating zero, so the buffer has to be cut to the length it returned.
    raw.truncate(int(length));
    QVERIFY2(!raw.startsWith('/'), raw.constData());
}

// The layout relies on applicationDirPath() naming the link's target, not the link's directory.
void TestInstall::applicationDirFollowsSymlink()
{
    // The link lies in a directory of its own, so the link's directory and the target's directory
    // cannot be the same by chance.
    QTemporaryDir linkDir;
    QVERIFY(linkDir.isValid());
    const QString link = linkDir.filePath(QStringLiteral("linked"));
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), link));

    QProcess process;
    // Starts this very test program through the link. main() sees the argument, prints the
    // directory and leaves without running any test.
    process.start(link, {QString::fromLatin1(PrintDirArgument)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // This process was started directly, so its own directory is the one that holds the link's
    // target.
    QCOMPARE(printed, QCoreApplication::applicationDirPath());
}

// Loaded exactly as start-up does: base name "qt", prefix "_", the German locale with country Austria.
void TestInstall::frameworkCatalogueLoads()
{
    QTranslator translator;
    // load() goes from the most specific name to the more general ones: with no file for Austria
    // it falls back from qt_de_AT to qt_de.
    QVERIFY(translator.load(QLocale(QLocale::German, QLocale::Austria), QStringLiteral("qt"), QStringLiteral("_"),
                            m_prefix + QStringLiteral("/lib/horolan/translations")));
    // Proves that the file holds real translations: a catalogue without this text would give an
    // empty string.
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void TestInstall::desktopEntryMatchesInstalledFiles()
{
    const QString entry =
        readAll(m_prefix + QStringLiteral("/share/applications/") + AppstreamId + QStringLiteral(".desktop"));
    QVERIFY(!entry.isEmpty());

    // MultilineOption lets ^ match at every line start. The name ends at the first blank, so
    // arguments after the program name are left out.
    const QRegularExpression exec(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch execMatch = exec.match(entry);
    QVERIFY(execMatch.hasMatch());
    // The command is looked up in bin by its plain name, as the desktop would find it through the
    // search path.
    QVERIFY2(QFileInfo::exists(m_prefix + QStringLiteral("/bin/") + execMatch.captured(1)),
             qPrintable(execMatch.captured(1)));

    const QRegularExpression icon(QStringLiteral("^Icon=(\\S+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch iconMatch = icon.match(entry);
    QVERIFY(iconMatch.hasMatch());
    // The entry names the icon without folder or extension, so one size is enough to show that the
    // name fits; installedFiles() covers the others.
    QVERIFY(QFileInfo::exists(m_prefix + QStringLiteral("/share/icons/hicolor/64x64/apps/") + iconMatch.captured(1) +
                              QStringLiteral(".png")));
}

void TestInstall::metainfoMatchesDesktopEntryAndVersion()
{
    const QString metainfo =
        readAll(m_prefix + QStringLiteral("/share/metainfo/") + AppstreamId + QStringLiteral(".metainfo.xml"));
    QVERIFY(!metainfo.isEmpty());
    QVERIFY(metainfo.contains(QStringLiteral("<id>") + AppstreamId + QStringLiteral("</id>")));
    QVERIFY(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + AppstreamId +
                              QStringLiteral(".desktop</launchable>")));
    // The newest release listed must be the version the program reports.
    const QRegularExpression release(QStringLiteral("<release version=\"([^\"]+)\""));
    // match() returns the first release element in the text, so the newest release has to be
    // listed at the top.
    const QRegularExpressionMatch match = release.match(metainfo);
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), QStringLiteral(HOROLAN_VERSION));
}

// The desktop's view: the metainfo finds its desktop entry and icon in the installed tree.
void TestInstall::appstreamAcceptsInstalledTree()
{
    // The validator is optional: without it the test is skipped and not failed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (tool.isEmpty())
        QSKIP("appstreamcli not installed (Debian: appstream)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    // Gets the destination directory, as the tool looks for usr/share below the root it is given.
    // --no-net keeps the result independent of a network connection.
    validate.start(tool, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_destDir.path()});
    QVERIFY(validate.waitForFinished(60000));
    const QByteArray output = validate.readAll();
    QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0, output.constData());
}

// The .deb that CPack makes: the same files, and dependencies found from the linked libraries.
void TestInstall::debianPackage()
{
    // Both are looked for before the package is built, so a machine without them skips at once
    // instead of failing half way.
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 not installed (Debian: dpkg-dev)").arg(QLatin1String(tool))));
    }
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    // The configuration comes from the build tree, but -B sends the package to a temporary
    // directory, so a .deb from an earlier run cannot be mistaken for this one.
    cpack.start(QStringLiteral(HOROLAN_CPACK_COMMAND),
                {QStringLiteral("--config"), QStringLiteral(HOROLAN_BINARY_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()});
    QVERIFY(cpack.waitForFinished(240000));
    const QByteArray log = cpack.readAll();
    QVERIFY2(cpack.exitStatus() == QProcess::NormalExit && cpack.exitCode() == 0, log.constData());

    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
    // More than one package would mean that CPack split the install into components.
    QCOMPARE(debs.size(), 1);
    const QString package = out.filePath(debs.first());

    // Returns standard output only. If dpkg-deb fails the text is empty, and the comparisons that
    // use it fail in turn.
    auto dpkgDeb = [&package](const QString &option, const QString &field = QString()) {
        QProcess process;
        QStringList arguments{option, package};
        if (!field.isEmpty())
            arguments << field;
        process.start(QStringLiteral("dpkg-deb"), arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };

    QStringList contents;
    for (const QString &line : dpkgDeb(QStringLiteral("--contents")).split(QLatin1Char('\n'))) {
        // "perms owner size date time ./path[ -> target]"
        const int start = line.indexOf(QLatin1String("./usr/"));
        // Leaves out directories, whose paths end in a slash, and lines without ./usr/, such as
        // the root entry and the empty rest after the last line break.
        if (start < 0 || line.endsWith(QLatin1Char('/')))
            continue;
        // 6 is the length of "./usr/". For the link, "./usr/bin/horolan -> target" first becomes
        // "bin/horolan -> target" and then "bin/horolan".
        const QString path = line.mid(start + 6);
        contents << path.section(QLatin1String(" -> "), 0, 0);
    }
    // Both lists are sorted because the package's order differs from that of expectedFiles(). The
    // comparison catches missing and surplus files alike.
    contents.sort();
    QStringList expected = expectedFiles();
    expected.sort();
    QCOMPARE(contents, expected);

    // Installed-Size is what the unpacked package takes, counted as dpkg counts it.
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    QProcess extract;
    extract.setProcessChannelMode(QProcess::MergedChannels);
    extract.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), package, unpacked.path()});
    QVERIFY(extract.waitForFinished(60000));
    QVERIFY2(extract.exitStatus() == QProcess::NormalExit && extract.exitCode() == 0, extract.readAll().constData());
    const qint64 unpackedSize = dpkgInstalledSize(unpacked.path());
    // Catches the -1 for an unreadable entry here, so it is not reported as a wrong
    // Installed-Size.
    QVERIFY(unpackedSize > 0);
    QCOMPARE(dpkgDeb(QStringLiteral("--field"), QStringLiteral("Installed-Size")).trimmed(),
             QString::number(unpackedSize));

    const QString depends = dpkgDeb(QStringLiteral("--field"), QStringLiteral("Depends"));
    // The libraries of the Qt major the package was built with.
    const QString qt = QString::number(QT_VERSION_MAJOR);
    // One arg() fills every %1 in a string: with major 6 the first name is libqt6widgets6.
    const QStringList libraries{QStringLiteral("libqt%1widgets%1").arg(qt), QStringLiteral("libqt%1network%1").arg(qt),
                                QStringLiteral("libqt%1keychain1").arg(qt), QStringLiteral("libsodium23"),
                                // the PDF reader's, which only the module links
                                QStringLiteral("libpoppler-qt%1").arg(qt)};
    // Looks for the name anywhere in the field, so version conditions after it do not matter.
    for (const QString &library : libraries)
        QVERIFY2(depends.contains(library), qPrintable(depends));

    // Debian's own checker, at its strictest: no error and no warning (notes and pedantic hints may stay).
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // Comes last on purpose of order: the checks above have already run, and a failure in them
    // ends the test before this skip.
    if (lintian.isEmpty())
        QSKIP("lintian not installed (Debian: lintian)");
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(lintian, {QStringLiteral("--pedantic"), QStringLiteral("--display-info"), package});
    QVERIFY(check.waitForFinished(300000));
    const QString report = QString::fromUtf8(check.readAll());
    // The whole report is printed, so notes and hints can be read even when the test passes.
    std::printf("lintian:\n%s", qPrintable(report));
    QStringList faults;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        // lintian puts the severity at the start of a line: E for errors, W for warnings. Other
        // lines are left to the printed report.
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            faults << line;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    // Child mode for applicationDirFollowsSymlink: report where the framework thinks the program lives.
    if (argc == 2 && std::strcmp(argv[1], PrintDirArgument) == 0) {
        // applicationDirPath() needs an application object. Returning right after the output keeps
        // the child from installing the tree and starting further children.
        QCoreApplication app(argc, argv);
        std::printf("%s\n", QFile::encodeName(QCoreApplication::applicationDirPath()).constData());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestInstall test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_install.moc"
