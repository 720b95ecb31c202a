// The dialogs as laid out on screen: no two visible widgets cover each other, so every control draws
// where it stands and a click on it reaches it.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace mwtest;

namespace {

// Pairs of visible widgets, neither inside the other, whose rectangles on the dialog intersect.
QStringList overlaps(QWidget *window)
{
    QList<QWidget *> shown;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        if (widget->isVisibleTo(window) && !widget->isWindow() && !widget->size().isEmpty())
            shown << widget;
    const auto rect = [window](QWidget *widget) { return QRect(widget->mapTo(window, QPoint()), widget->size()); };
    const auto name = [](QWidget *widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    };
    QStringList found;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown.at(i);
            QWidget *b = shown.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (rect(a).intersects(rect(b)))
                found << name(a) + QStringLiteral(" and ") + name(b);
        }
    return found;
}

} // namespace

class TestDialogLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_location = startTestCase(QStringLiteral("horolan-tst-dialoglayout")); }
    void init()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(f->signIn());
    }
    void cleanup() { f.reset(); }

    void noOverlap_data();
    void noOverlap();

private:
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestDialogLayout::noOverlap_data()
{
    addDialogRows();
}

void TestDialogLayout::noOverlap()
{
    QFETCH(QString, dialog);
    QNetworkAccessManager manager;
    const std::unique_ptr<QDialog> shown = showDialog(dialog, *f, &manager);
    QVERIFY(shown);

    const QStringList found = overlaps(shown.get());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
