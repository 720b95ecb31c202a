// A sighted keyboard user sees where the focus is: every control the Tab key reaches in the main window
// and in every dialog looks different with the focus than without it, in a light and a dark palette.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include "dayseed.h"
#include "testsupport.h"

#include <QApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

using namespace mwtest;

namespace {

bool activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, testsupport::WaitMs);
}

// What `widget` looks like within the window, as it shows on the screen.
QImage picture(QWidget *window, QWidget *widget)
{
    QApplication::processEvents();
    const QImage whole = window->grab().toImage();
    const qreal ratio = whole.devicePixelRatio();
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
    return whole.copy(area);
}

QString describe(QWidget *widget)
{
    QString name = widget->objectName();
    for (QWidget *parent = widget->parentWidget(); name.isEmpty() && parent; parent = parent->parentWidget())
        name = parent->objectName() + QStringLiteral("/") + QLatin1String(widget->metaObject()->className());
    return name;
}

// Walks the Tab chain once round from `first`, as a user does (styles show the focus only after a key
// moved it); the stops whose picture is the same with the focus and after Tab took it on. Date and time
// fields take Tab through their sections first: a control counts once.
QStringList unmarked(QWidget *window, QWidget *first)
{
    QStringList same;
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([first]() { return first->hasFocus(); }, testsupport::WaitMs))
        return {describe(first) + QStringLiteral(" takes no focus")};
    // Styles show the focus once a key moved it: there and back again.
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    if (QApplication::focusWidget() != first)
        return {QStringLiteral("Shift+Tab does not come back to ") + describe(first)};
    QWidget *current = first;
    QImage focused = picture(window, current);
    QList<QWidget *> seen{first};
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(current, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now)
            return same << QStringLiteral("the focus left the window after ") + describe(current);
        if (now == current)
            continue;
        if (picture(window, current) == focused)
            same << describe(current);
        if (seen.contains(now))
            break;
        seen << now;
        current = now;
        focused = picture(window, current);
    }
    return same;
}

} // namespace

class TestFocusFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindow_data();
    void mainWindow();
    void dialogs_data();
    void dialogs();

private:
    static void addThemes(const QStringList &dialogs);
    static void applyTheme(const QString &theme);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
    QNetworkAccessManager m_manager;
    QPalette m_palette;
};

void TestFocusFrame::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-focusframe"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_palette = QApplication::palette();
}

void TestFocusFrame::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestFocusFrame::cleanup()
{
    f.reset();
    QApplication::setPalette(m_palette);
}

void TestFocusFrame::addThemes(const QStringList &dialogs)
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("theme");
    for (const QString &dialog : dialogs)
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")})
            QTest::newRow(qPrintable(dialog + QLatin1Char(' ') + theme)) << dialog << theme;
}

void TestFocusFrame::applyTheme(const QString &theme)
{
    if (theme == QLatin1String("dark"))
        QApplication::setPalette(testsupport::darkPalette());
}

void TestFocusFrame::mainWindow_data()
{
    addThemes({QStringLiteral("optimized view"), QStringLiteral("advanced view")});
}

// Both views of a day with entries, so that the timeline has strips and the lists rows.
void TestFocusFrame::mainWindow()
{
    QFETCH(QString, dialog);
    QFETCH(QString, theme);
    applyTheme(theme);
    seed(f->standin->server(), {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(dialog == QLatin1String("advanced view") ? 1 : 0);
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    const QStringList same = unmarked(f->window.get(), f->child<QWidget>("dateEditDate"));
    QVERIFY2(same.isEmpty(), qPrintable(QStringLiteral("no visible focus: ") + same.join(QStringLiteral(", "))));
}

void TestFocusFrame::dialogs_data()
{
    addThemes(dialogNames());
}

void TestFocusFrame::dialogs()
{
    QFETCH(QString, dialog);
    QFETCH(QString, theme);
    applyTheme(theme);
    std::unique_ptr<QDialog> made = makeDialog(dialog, *f, &m_manager);
    QVERIFY(activate(made.get()));
    QWidget *first = made->focusWidget() ? made->focusWidget() : made->nextInFocusChain();
    const QStringList same = unmarked(made.get(), first);
    QVERIFY2(same.isEmpty(), qPrintable(QStringLiteral("no visible focus: ") + same.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestFocusFrame)
#include "tst_focusframe.moc"
