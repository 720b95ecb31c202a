#include "reportfigures.h"

// poppler-qt5's headers still use QLinkedList, which the project-wide deprecation cut hides. The header's
// name carries the Qt major (see cmake/HorolanQt.cmake).
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00
#include HOROLAN_POPPLER_HEADER

#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace {

constexpr int MaxHeaderOffset = 1024;

const QRegularExpression &holidaysPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("Urlaubsanspruch +([0-9]+\\.[0-9]+\\-?) +([0-9]+\\.[0-9]+\\-?)"));
    return pattern;
}

const QRegularExpression &balancePattern()
{
    static const QRegularExpression pattern(QStringLiteral("Gleitzeit +([0-9]+\\:[0-9]+\\-?) +([0-9]+\\:[0-9]+\\-?)"));
    return pattern;
}

void search(const QString &text, ReportFigures &figures)
{
    if (!figures.holidaysFound) {
        const QRegularExpressionMatch match = holidaysPattern().match(text);
        if (match.hasMatch()) {
            figures.holidaysFound = true;
            figures.holidays = match.captured(2);
        }
    }
    if (!figures.balanceFound) {
        const QRegularExpressionMatch match = balancePattern().match(text);
        if (match.hasMatch()) {
            QString balance = match.captured(2);
            // The report writes the minus sign behind the number.
            if (balance.endsWith(QLatin1Char('-'))) {
                balance.chop(1);
                balance.prepend(QLatin1Char('-'));
            }
            figures.balanceFound = true;
            figures.balance = balance;
        }
    }
}

void ignorePopplerMessage(const QString &, const QVariant &) {}

// The text poppler reads from a PDF, every page joined by a line break; empty when it is no PDF.
QString documentText(const QByteArray &content)
{
    // Malformed reports would otherwise fill the log with poppler's complaints.
    static const bool quiet = (Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()), true);
    Q_UNUSED(quiet)

    const std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(content));
    if (!document || document->isLocked())
        return QString();
    QStringList pages;
    const int count = document->numPages();
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<Poppler::Page> page(document->page(i));
        if (page)
            pages.append(page->text(QRectF()));
    }
    return pages.join(QLatin1Char('\n'));
}

} // namespace

ReportFigures ReportFigures::extract(const QByteArray &content)
{
    ReportFigures figures;

    const int zero = content.indexOf('\0');
    search(QString::fromUtf8(zero < 0 ? content : content.left(zero)), figures);
    if (figures.balanceFound && figures.holidaysFound)
        return figures;

    // Compressed content streams hide the lines from the raw search; the laid-out text spreads the
    // columns with runs of blanks, which the patterns take as one.
    // The format allows up to 1,024 bytes of anything before the header.
    const int header = content.left(MaxHeaderOffset + 5).indexOf("%PDF-");
    if (header >= 0 && header < MaxHeaderOffset) {
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        QString text = documentText(content);
        text.replace(blanks, QStringLiteral(" "));
        search(text, figures);
    }
    return figures;
}
