// What each operation does with the store and what it answers, from the sign-in to the monthly report.
#include "impl.h"
#include "sessions.h"

#include "calendar.h"
#include "report.h"

#include <sodium.h>

#include <cstdio>

namespace standin {

namespace {

// Serves both the booking list and the answer to a write. After a write, `b` is built from the
// request with the id filled in, so the client gets back what it sent, not a fresh read of the
// store.
json::Value bookingJson(const StoredBooking &b)
{
    // The type text is derived from the code: "K" becomes "Kommen", "G" becomes "Gehen", and
    // another code stands for itself.
    return {{"bookingNr", b.id},
            {"persNr", b.persNr},
            {"bookingDate", b.date},
            {"bookingTime", b.time},
            {"bookingTimespan", b.timespan},
            {"bookingType", b.type},
            {"bookingTypeText", b.type == "K"   ? "Kommen"
                                : b.type == "G" ? "Gehen"
                                                : b.type},
            {"hourCategory", ""},
            {"empfEinh", ""},
            {"bewEinh", ""},
            {"text", b.text},
            {"editable", true}};
}

// The caller passes the project's label because the entry holds only its value; subproject and
// workpackage serve as their own labels. The order of the three values is a contract: the create
// and update operations read them back by position.
json::Value timeAssignmentJson(const StoredTimeAssignment &t, const std::string &projectLabel)
{
    json::Value values = json::Value::array();
    values.push_back({{"value", t.project}, {"label", projectLabel}, {"dqkey", "KOST"}});
    values.push_back({{"value", t.subproject}, {"label", t.subproject}, {"dqkey", "KOST1"}});
    values.push_back({{"value", t.workpackage}, {"label", t.workpackage}, {"dqkey", "KOST2"}});
    return {{"bookingNr", t.id},
            {"persNr", t.persNr},
            {"bookingDate", t.date},
            {"bookingTime", t.time},
            {"bookingTimespan", t.timespan},
            {"bookingType", nullptr},
            {"hourCategory", nullptr},
            {"bewEinh", nullptr},
            {"empfEinh", nullptr},
            {"einstuf", 0},
            {"text", t.text},
            {"koWertList", values}};
}

// Takes the entry by value, so the flag goes into a copy. The ordered JSON type puts a new member
// last.
json::Value succeeded(json::Value entry)
{
    entry["success"] = true;
    return entry;
}

// Each byte gives two digits, so 12 bytes make a 24-character token. The bytes come from
// libsodium's random generator.
std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string out;
    for (unsigned char c : raw) {
        // Two digits and the terminator that snprintf writes.
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

} // namespace

// Runs once serve() has passed the request through checkRequest(), and depends on that order:
// std::stoi and at() below throw on a missing or malformed value. Releases, the login page and the
// sign-in come first because they need no signed-in user; everything after them works for the user
// of the session.
Answer Server::Impl::business(const httplib::Request &req, Operation op, const std::string &variable,
                              const std::map<std::string, std::string> &params, const json::Value &body)
{
    // A missing parameter reads as an empty string, so the comparisons with the user's number
    // below fail for it.
    auto param = [&](const char *name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };

    if (op == Operation::Releases) {
        // setReleasesRaw() can replace the text from another thread, so it is copied under the
        // mutex.
        std::lock_guard<std::mutex> lock(mutex);
        Answer a;
        a.body = releases;
        a.contentType = "application/json; charset=utf-8";
        return a;
    }

    if (op == Operation::LoginPage) {
        bool expired;
        auto session = signedIn(req, expired);
        Answer a = text(200, "<!DOCTYPE html>\n<html><head><title>evoApps Anmeldung</title></head><body>\n"
                             "<h1>evoApps Anmeldung</h1>\n"
                             "<form method=\"post\" action=\"/evoApps/pages/j_spring_security_check\">\n"
                             "<input name=\"j_username\"> <input type=\"password\" name=\"j_password\">\n"
                             "<button name=\"login\" value=\"Anmelden\">Anmelden</button>\n</form></body></html>\n");
        a.contentType = "text/html;charset=UTF-8";
        // A visitor without a session gets one with personnel number 0, which means not signed in.
        // The check ahead of the switch refuses such a session for the other operations.
        if (!session)
            a.headers.emplace_back("Set-Cookie", sessionCookie(store.createSession(0, now())));
        return a;
    }

    if (op == Operation::Login) {
        Answer a = text(302, "");
        // Number 0 means that the sign-in failed. Both outcomes are a 302 and differ in the
        // Location header; a failed attempt returns before the old sessions are touched and sets
        // no cookie.
        int persNr = store.checkPassword(param("j_username"), param("j_password"));
        if (!persNr) {
            a.headers.emplace_back("Location", "/evoApps/pages/login.jsp?error=user");
            return a;
        }
        // A fresh session id on sign-in, against session fixation.
        std::vector<std::string> old;
        // One request can yield several session ids, and all that were gathered are removed before
        // the new session is created.
        sessionCookieOf(req, old);
        for (const std::string &id : old)
            store.removeSession(id);
        a.headers.emplace_back("Set-Cookie", sessionCookie(store.createSession(persNr, now())));
        a.headers.emplace_back("Location", "/evoApps/pages/home.jsp");
        return a;
    }

    bool expired;
    auto session = signedIn(req, expired);
    // A session alone is not enough: one made by the login page carries number 0 and counts as
    // signed out.
    if (!session || session->persNr == 0)
        return unauthorised();
    const int me = session->persNr;
    auto forbidden = [](const std::string &why) { return text(403, why); };

    switch (op) {
    case Operation::UserInfo: {
        auto user = store.user(me);
        if (!user)
            return unauthorised();
        // Splits at the last blank, so "Anna Maria Beispiel" gives the first name "Anna Maria" and
        // the last name "Beispiel". A name without a blank becomes the last name, with an empty
        // first name.
        size_t blank = user->fullName.rfind(' ');
        json::Value u = {{"persNr", user->persNr},
                         {"email", user->email},
                         {"longUsername", user->fullName + " (" + user->username + ")"},
                         {"text", user->fullName},
                         {"username", user->username},
                         {"firstName", blank == std::string::npos ? "" : user->fullName.substr(0, blank)},
                         {"lastName", blank == std::string::npos ? user->fullName : user->fullName.substr(blank + 1)},
                         {"locale", "de_DE"},
                         {"mandant", 1}};
        return jsonAnswer({{"evoAppsUser", u}, {"success", true}});
    }
    case Operation::GetBookings:
    case Operation::GetTimeAssignments: {
        // Compared as text, so the parameter must be written exactly as std::to_string writes it:
        // "0042" does not match user 42.
        if (param("pnrLst") != std::to_string(me))
            return forbidden("pnrLst " + param("pnrLst") + " is not the signed-in user");
        int start = std::stoi(param("start")), end = std::stoi(param("end"));
        json::Value list = json::Value::array();
        if (op == Operation::GetBookings) {
            for (const StoredBooking &b : store.bookings(me, start, end))
                list.push_back(bookingJson(b));
        } else {
            for (const StoredTimeAssignment &t : store.timeAssignments(me, start, end))
                list.push_back(timeAssignmentJson(t, store.projectLabel(t.project)));
        }
        return jsonAnswer(list);
    }
    case Operation::CreateBooking:
    case Operation::UpdateBooking: {
        // Filled from the body completely, so an update replaces these fields as a whole and does
        // not merge them with the stored booking.
        StoredBooking b;
        b.persNr = body.at("persNr").get<int>();
        if (b.persNr != me)
            return forbidden("persNr " + std::to_string(b.persNr) + " is not the signed-in user");
        b.date = body.at("bookingDate").get<int>();
        b.time = body.at("bookingTime").get<int>();
        b.timespan = body.at("bookingTimespan").get<int>();
        b.type = body.at("bookingType").get<std::string>();
        b.text = body.at("text").get<std::string>();
        if (op == Operation::CreateBooking) {
            b.id = store.addBooking(b);
        } else {
            // The id comes from the path. The number in the body was checked above, but it says
            // nothing about who owns the stored booking, so the stored row is checked too: 404
            // when there is none, 403 when it belongs to someone else. Both checks must precede
            // the update.
            b.id = std::stoi(variable);
            auto stored = store.booking(b.id);
            if (!stored)
                return text(404, "no booking " + variable);
            if (stored->persNr != me)
                return forbidden("booking " + variable + " belongs to another user");
            store.updateBooking(b);
        }
        return jsonAnswer(succeeded(bookingJson(b)));
    }
    case Operation::DeleteBooking: {
        // A delete has no body to check, so the stored row alone decides whether the booking is
        // the user's own.
        auto stored = store.booking(std::stoi(variable));
        if (!stored)
            return text(404, "no booking " + variable);
        if (stored->persNr != me)
            return forbidden("booking " + variable + " belongs to another user");
        store.removeBooking(stored->id);
        return jsonAnswer({{"success", true}, {"bookingNr", stored->id}});
    }
    case Operation::CreateTimeAssignment:
    case Operation::UpdateTimeAssignment: {
        // Follows the same path as a booking: the number in the body first, then for an update the
        // owner of the stored row, and only then the write.
        StoredTimeAssignment t;
        t.persNr = body.at("persNr").get<int>();
        if (t.persNr != me)
            return forbidden("persNr " + std::to_string(t.persNr) + " is not the signed-in user");
        t.date = body.at("bookingDate").get<int>();
        t.time = body.at("bookingTime").get<int>();
        t.timespan = body.at("bookingTimespan").get<int>();
        t.text = body.at("text").get<std::string>();
        // Read by position and not by "dqkey": 0 is the project, 1 the subproject, 2 the
        // workpackage, as timeAssignmentJson() writes them. The list must hold three entries by
        // now, since indexing a const array does not check bounds.
        const json::Value &values = body.at("koWertList");
        t.project = values[0].at("value").get<std::string>();
        t.subproject = values[1].at("value").get<std::string>();
        t.workpackage = values[2].at("value").get<std::string>();
        if (op == Operation::CreateTimeAssignment) {
            t.id = store.addTimeAssignment(t);
        } else {
            t.id = std::stoi(variable);
            auto stored = store.timeAssignment(t.id);
            if (!stored)
                return text(404, "no time assignment " + variable);
            if (stored->persNr != me)
                return forbidden("time assignment " + variable + " belongs to another user");
            store.updateTimeAssignment(t);
        }
        return jsonAnswer(succeeded(timeAssignmentJson(t, store.projectLabel(t.project))));
    }
    case Operation::DeleteTimeAssignment: {
        auto stored = store.timeAssignment(std::stoi(variable));
        if (!stored)
            return text(404, "no time assignment " + variable);
        if (stored->persNr != me)
            return forbidden("time assignment " + variable + " belongs to another user");
        store.removeTimeAssignment(stored->id);
        return jsonAnswer({{"success", true}, {"bookingNr", stored->id}});
    }
    case Operation::GetProjects: {
        if (param("persnr") != std::to_string(me))
            return forbidden("persnr " + param("persnr") + " is not the signed-in user");
        json::Value elements = json::Value::array();
        for (const ProjectRow &p : store.projects())
            elements.push_back(
                {{"label", p.label}, {"value", p.value}, {"dqkey", "KOST"}, {"description", p.value + " " + p.label}});
        // The whole list goes out in one answer, so the total equals the number of elements.
        size_t count = elements.size();
        return jsonAnswer({{"elements", elements}, {"totalCount", static_cast<int>(count)}, {"success", true}});
    }
    // The first of two steps: this builds the PDF, keeps it under a random token and answers with
    // its path as plain text. ReportDocument then delivers the bytes.
    case Operation::ReportPath: {
        if (param("persNr") != std::to_string(me))
            return forbidden("persNr " + param("persNr") + " is not the signed-in user");
        int date = std::stoi(param("date"));
        auto user = store.user(me);
        if (!user)
            return unauthorised();
        std::vector<report::Clocking> clockings;
        // Integer division cuts off the day: 20240517 / 100 * 100 is 20240500, which gives the
        // bounds 20240501 and 20240531. Day 31 serves shorter months too, because the bounds are
        // plain numbers and no real date lies in the gap.
        for (const StoredBooking &b : store.bookings(me, date / 100 * 100 + 1, date / 100 * 100 + 31))
            clockings.push_back({b.date, b.time, b.type});
        report::Document doc;
        doc.fullName = user->fullName;
        doc.persNr = me;
        doc.month = report::computeMonth(date, store.today(), user->carriedSeconds, clockings);
        doc.holidayEntitlement = user->holidayEntitlement;
        doc.holidayRemaining = user->holidayRemaining;
        // Written before the mutex is taken, so that other requests need not wait for the PDF. An
        // empty result means failure, and then no token is handed out.
        std::string pdf = report::writePdf(doc, compressReport);
        if (pdf.empty())
            return text(500, "the report could not be written");
        std::string token = randomHex(12);
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.emplace_back(token, Report{me, std::move(pdf)});
            // Keeps the 32 newest reports of all users together. A 33rd pushes out the oldest,
            // whose path answers 404 from then on.
            while (reports.size() > 32)
                reports.pop_front();
        }
        return text(200, "/evoApps/pages/auswertung/" + token + ".pdf");
    }
    case Operation::ReportDocument: {
        // Held through the search and the copy, because a ReportPath request on another thread may
        // remove entries meanwhile.
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto &r : reports)
            if (r.first == variable) {
                // Knowing the token does not suffice; the report must have been made for the
                // signed-in user.
                if (r.second.persNr != me)
                    return forbidden("the report belongs to another user");
                Answer a;
                a.body = r.second.pdf;
                a.contentType = "application/pdf";
                return a;
            }
        return text(404, "no report " + variable);
    }
    default:
        return text(404, "no such resource");
    }
}

} // namespace standin
