#pragma once

#include <QByteArray>
#include <QString>

// The two figures of the monthly report: the second number of the "Gleitzeit" and "Urlaubsanspruch"
// lines. The raw text is searched first; a PDF whose streams hide the lines (compressed, split) is
// searched again in the text poppler extracts.
struct ReportFigures
{
    bool balanceFound = false;
    bool holidaysFound = false;
    QString balance;  // as shown: minus moved to the front, "h" not yet appended
    QString holidays; // as found

    static ReportFigures extract(const QByteArray &content);
};
