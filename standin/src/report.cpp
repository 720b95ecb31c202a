/*
 * Turns a month's clockings into daily figures and a running balance, and draws them as a one-page
 * PDF. computeMonth does the arithmetic and returns a Month; the caller puts it into a Document
 * with the user's name and holiday figures and hands that to writePdf. Durations stay in whole
 * seconds until formatBalance turns them into text, while clock times arrive as hhmmss integers
 * and have to be converted before they are subtracted. No state is kept between calls, and a
 * libharu error reaches the caller as an empty string.
 */
#include "report.h"

#include "calendar.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::report {

namespace {

// Cuts the seconds off without rounding: 80215 gives "08:02".
std::string clock(int hhmmss)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100);
    return buf;
}

// libharu's base fonts use WinAnsiEncoding: keep Latin-1 characters, replace the rest.
std::string toWinAnsi(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Joins the five payload bits of the first byte with the six of the second: C3 A4
            // gives 0xC0 + 0x24 = 0xE4, the Latin-1 code of "ä".
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            // Code points below 0x100 have the same number in Latin-1 and fit one byte; a two-byte
            // character above that, such as U+0142, becomes a question mark.
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
            i += 2;
        } else {
            // Longer sequences, stray bytes and a two-byte character cut off at the end land here.
            // The continuation bytes are skipped along with the first, so the three bytes of a
            // euro sign yield one question mark instead of three.
            out += '?';
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// libharu calls this for an error and then carries on with the caller. The flag it sets is the
// local one in writePdf, so the drawing calls there need no check of their own.
void onHaruError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void *userData)
{
    auto *failed = static_cast<bool *>(userData);
    *failed = true;
    std::fprintf(stderr, "standin: libharu error %04X (detail %u)\n", static_cast<unsigned>(errorNo),
                 static_cast<unsigned>(detailNo));
}

// Indexed by calendar::weekday minus one, with Monday as 1.
const char *const Weekdays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const char *const Months[] = {"Januar", "Februar", "M\xe4rz",   "April",   "Mai",      "Juni",
                              "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

} // namespace

// Takes any date of the month and uses only its year and month, so 20240215 and 20240201 give the
// same result. The clockings come by value because they are sorted here, and they may contain
// other dates, which match no day and drop out.
Month computeMonth(int anyDateOfMonth, int today, int carriedSeconds, std::vector<Clocking> clockings)
{
    Month m;
    m.year = anyDateOfMonth / 10000;
    m.month = anyDateOfMonth / 100 % 100;
    m.previousSeconds = carriedSeconds;
    m.currentSeconds = carriedSeconds;
    // Pairing below relies on time order. The stable sort keeps clockings of the same date and
    // time in the order they were passed, so a start and end at the same moment do not swap.
    std::stable_sort(clockings.begin(), clockings.end(), [](const Clocking &a, const Clocking &b) {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    });
    // Ends in 00 for the day, so adding d yields the full date: 20240200 + 15 = 20240215.
    int first = m.year * 10000 + m.month * 100;
    for (int d = 1; d <= calendar::daysInMonth(m.year, m.month); ++d) {
        Day day;
        day.date = first + d;
        // Today is left out because its work is still unfinished; counting it would charge the
        // full target from the morning on.
        day.counted = day.date < today;
        // Saturday and Sunday owe nothing, so time worked on them raises the balance in full.
        day.targetSeconds = calendar::weekday(day.date) <= 5 ? DailyTargetSeconds : 0;
        // Reset for each day, so a period cannot cross midnight: a start at 22:00 stays open on
        // its day, and the end on the next day finds no start and is ignored.
        int start = -1;
        for (const Clocking &c : clockings) {
            if (c.date != day.date)
                continue;
            if (c.type == "K") {
                // A second start before an end replaces the first one, and the time since the
                // first is not counted.
                start = c.time;
            } else if (c.type == "G" && start >= 0) {
                // Converted before subtracting, because hhmmss integers are not evenly spaced:
                // 90000 - 85900 is 4100, though the two times are 60 seconds apart.
                day.workedSeconds += calendar::secondsOf(c.time) - calendar::secondsOf(start);
                if (!day.periods.empty())
                    day.periods += ' ';
                day.periods += clock(start) + "-" + clock(c.time);
                start = -1;
            }
        }
        // An open period is shown as "12:45-" but adds no working time.
        if (start >= 0)
            day.periods += (day.periods.empty() ? "" : " ") + clock(start) + "-";
        // Eight hours on a weekday are 28800 seconds against a target of 27720, which raises the
        // balance by 1080 seconds, or 18 minutes.
        if (day.counted)
            m.currentSeconds += day.workedSeconds - day.targetSeconds;
        m.days.push_back(day);
    }
    return m;
}

// Drops the odd seconds: -18900 is 315 minutes and gives "5:15-". The sign depends on the minutes
// too, so -30 seconds shows as "0:00" without one.
std::string formatBalance(int seconds)
{
    int minutes = std::abs(seconds) / 60;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d%s", minutes / 60, minutes % 60, seconds < 0 && minutes ? "-" : "");
    return buf;
}

// Rounds to tenths before splitting, so the digits carry correctly: 1.96 becomes 20 tenths and
// "2.0". As with balances, -0.04 loses its sign and gives "0.0".
std::string formatDays(double days)
{
    long tenths = std::lround(std::fabs(days) * 10);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld.%ld%s", tenths / 10, tenths % 10, days < 0 && tenths ? "-" : "");
    return buf;
}

std::string writePdf(const Document &document, bool compress)
{
    bool failed = false;
    // The error handler keeps a pointer to this local flag, so the document must be freed before
    // the function returns.
    HPDF_Doc pdf = HPDF_New(onHaruError, &failed);
    if (!pdf)
        return {};
    HPDF_SetCompressionMode(pdf, compress ? HPDF_COMP_ALL : HPDF_COMP_NONE);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "evoApps");
    HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, "Monatsauswertung");

    const Month &month = document.month;
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    HPDF_Font regular = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    const float left = 50;
    // PDF coordinates start at the bottom of the page, so y shrinks as lines are added. A4 is
    // about 842 points high, and 31 day rows of 13 points take 403, which leaves room for the
    // totals on the same page.
    float y = HPDF_Page_GetHeight(page) - 60;

    // Opens and closes a text object for each string, because libharu accepts the line drawing in
    // rule only outside of one.
    auto text = [&](HPDF_Font font, float size, float x, float atY, const std::string &s) {
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, size);
        HPDF_Page_TextOut(page, x, atY, toWinAnsi(s).c_str());
        HPDF_Page_EndText(page);
    };
    auto rule = [&](float atY) {
        HPDF_Page_SetLineWidth(page, 0.5f);
        HPDF_Page_MoveTo(page, left, atY);
        HPDF_Page_LineTo(page, HPDF_Page_GetWidth(page) - left, atY);
        HPDF_Page_Stroke(page);
    };

    char buf[64];
    text(bold, 16, left, y, "Monatsauswertung");
    y -= 24;
    text(regular, 11, left, y, "Mitarbeiter: " + document.fullName + " (" + std::to_string(document.persNr) + ")");
    y -= 16;
    std::snprintf(buf, sizeof buf, "%s %d", Months[month.month - 1], month.year);
    text(regular, 11, left, y, std::string("Monat: ") + buf);
    y -= 26;

    // Six x positions for six headings; the day rows use the same indexes, so a new column has to
    // be added to both arrays and to the loop's limit.
    const float columns[] = {left, left + 30, left + 100, left + 300, left + 360, left + 420};
    const char *const headings[] = {"Tag", "Datum", "Buchungen", "Ist", "Soll", "Saldo"};
    for (int i = 0; i < 6; ++i)
        text(bold, 9, columns[i], y, headings[i]);
    rule(y - 4);
    y -= 16;
    for (const Day &day : month.days) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day.date % 100, day.date / 100 % 100, day.date / 10000);
        text(regular, 9, columns[0], y, Weekdays[calendar::weekday(day.date) - 1]);
        text(regular, 9, columns[1], y, buf);
        if (!day.periods.empty())
            text(regular, 9, columns[2], y, day.periods);
        // Past days get all three figures. Today or a later day with finished periods shows worked
        // and target time but no balance, since it does not enter the total; without work it shows
        // no figures.
        if (day.counted || day.workedSeconds) {
            text(regular, 9, columns[3], y, formatBalance(day.workedSeconds));
            text(regular, 9, columns[4], y, formatBalance(day.targetSeconds));
            if (day.counted)
                text(regular, 9, columns[5], y, formatBalance(day.workedSeconds - day.targetSeconds));
        }
        y -= 13;
    }
    // After the loop y already stands one row below the last day, so the rule goes a little above
    // it.
    rule(y + 9);
    y -= 14;
    // Each figure line is one text string, the way readers of this report search for them.
    text(bold, 10, left, y,
         "Gleitzeit " + formatBalance(month.previousSeconds) + " " + formatBalance(month.currentSeconds));
    y -= 15;
    text(bold, 10, left, y,
         "Urlaubsanspruch " + formatDays(document.holidayEntitlement) + " " + formatDays(document.holidayRemaining));

    std::string out;
    if (!failed && HPDF_SaveToStream(pdf) == HPDF_OK) {
        // The document was written to a stream in memory, which has to be rewound before it can be
        // read from the start.
        HPDF_ResetStream(pdf);
        HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
        out.resize(size);
        HPDF_UINT32 read = size;
        if (HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE *>(&out[0]), &read) != HPDF_OK && read != size)
            out.clear();
        out.resize(read);
    }
    HPDF_Free(pdf);
    // An error at any step discards the bytes, so a damaged PDF is not handed on; the ReportPath
    // operation answers the empty string with 500.
    return failed ? std::string() : out;
}

} // namespace standin::report
