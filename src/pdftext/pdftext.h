#pragma once

#include <QByteArray>
#include <QString>

// The text poppler reads from a PDF, every page joined by a line break; empty when it is no PDF.
// It lives in a module of its own (horolan_pdftext), which the program loads on the first report whose
// lines are hidden from the raw search: poppler and the libraries it pulls in would otherwise cost every
// start several megabytes for a reader that most days never run.
extern "C" Q_DECL_EXPORT void horolanPdfText(const QByteArray &content, QString *text);

// The name the program resolves in the module.
constexpr const char *HorolanPdfTextSymbol = "horolanPdfText";
using HorolanPdfTextFunction = void (*)(const QByteArray &, QString *);
