#include "pdftext.h"

// poppler-qt5's headers still use QLinkedList, which the project-wide deprecation cut hides. The header's
// name carries the Qt major (see cmake/HorolanQt.cmake).
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00
#include HOROLAN_POPPLER_HEADER

#include <QRectF>
#include <QStringList>

#include <memory>

namespace {

void ignorePopplerMessage(const QString &, const QVariant &) {}

} // namespace

void horolanPdfText(const QByteArray &content, QString *text)
{
    // Malformed reports would otherwise fill the log with poppler's complaints.
    static const bool quiet = (Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()), true);
    Q_UNUSED(quiet)

    text->clear();
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(content));
    if (!document || document->isLocked())
        return;
    QStringList pages;
    const int count = document->numPages();
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<Poppler::Page> page(document->page(i));
        if (page)
            pages.append(page->text(QRectF()));
    }
    *text = pages.join(QLatin1Char('\n'));
}
