#include "reportfigures.h"

#include "pdftext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>
#include <QRegularExpression>
#include <QStringList>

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

// The PDF reader, loaded from the program's "modules" folder on first use; null when the module is missing.
HorolanPdfTextFunction pdfTextFunction()
{
#if defined(HOROLAN_PDFTEXT_LINKED)
    return &horolanPdfText;
#else
    static const HorolanPdfTextFunction function = []() -> HorolanPdfTextFunction {
        // Never unloaded: the library object only names it.
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/modules/horolan_pdftext"));
        const auto resolved = reinterpret_cast<HorolanPdfTextFunction>(module.resolve(HorolanPdfTextSymbol));
        if (!resolved)
            qWarning() << "cannot read compressed reports:" << module.errorString();
        return resolved;
    }();
    return function;
#endif
}

QString documentText(const QByteArray &content)
{
    QString text;
    if (const HorolanPdfTextFunction read = pdfTextFunction())
        read(content, &text);
    return text;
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
