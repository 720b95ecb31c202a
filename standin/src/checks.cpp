// The request checks: headers, query, form and JSON bodies, before any operation runs.
#include "impl.h"
#include "rules.h"

#include "calendar.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <set>

namespace standin {

namespace {

// Decides whether a request is exactly what its operation expects, stopping at the first deviation
// with a 400 answer that names it. checkRequest takes the rule for the operation and goes through
// headers, query, entry number in the URL and body, in that order. Decoded query and form members
// land in params and the parsed JSON in body, for use once ok is true. The small helpers return a
// bool and put their reason in why, which checkRequest turns into the answer. JSON bodies go
// through json::parse first, then a table of exact members, and then checks on single values that
// rely on that table having matched.
bool isDecimal(const std::string &s, long long &out)
{
    // A minus sign counts as a sign only if something follows it. A lone "-" keeps i at 0 and then
    // fails the digit loop.
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    // Refuses the empty string, more than ten digits, and leading zeros such as "007", while "0"
    // itself passes. The limit of ten digits also keeps std::stoll from throwing on overflow.
    if (i == s.size() || s.size() - i > 10 || (s[i] == '0' && s.size() - i > 1))
        return false;
    for (size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9')
            return false;
    out = std::stoll(s);
    // Ten digits can still exceed an int: 2147483647 passes and 2147483648 does not. Callers may
    // therefore cast the result to int without loss, but out is written even when this returns
    // false.
    return out >= INT_MIN && out <= INT_MAX;
}

// Returns 0 to 15, or -1 for a character that is no accepted digit. With upperOnly set, 'F' gives
// 15 and 'f' gives -1, which is how formDecode refuses lower-case escapes.
int hexDigit(char c, bool upperOnly)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (!upperOnly && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// application/x-www-form-urlencoded as the client must write it: letters, digits and "*-._" as they
// are, '+' for a blank, every other byte as '%' and two upper-case hex digits.
bool formDecode(const std::string &in, std::string &out, std::string &why)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the string, or the escape counts as invalid. For "%C3"
            // at the start, i + 2 is 2 and the size is 3, so hi becomes 12, lo becomes 3 and the
            // byte is 12 * 16 + 3 = 195.
            int hi = i + 2 < in.size() ? hexDigit(in[i + 1], true) : -1;
            int lo = i + 2 < in.size() ? hexDigit(in[i + 2], true) : -1;
            if (hi < 0 || lo < 0) {
                why = "invalid percent escape in form body (two upper-case hex digits expected)";
                return false;
            }
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own increment steps past the '%'.
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else if (c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else {
            // The cast to unsigned char below keeps a byte such as 0xE4 from being sign-extended
            // and printed as 0xFFFFFFE4.
            char buf[64];
            std::snprintf(buf, sizeof buf, "byte 0x%02X must be percent-encoded in the form body",
                          static_cast<unsigned char>(c));
            why = buf;
            return false;
        }
    }
    // Checked on the whole decoded text, because one character can be spread over several escapes:
    // "%C3%A4" is valid only once both bytes are joined.
    if (!json::validUtf8(out)) {
        why = "form value is not valid UTF-8";
        return false;
    }
    return true;
}

// Query members as sent: split at '&' and '=', then percent-decoded.
bool parseQuery(const std::string &query, std::vector<std::pair<std::string, std::string>> &out, std::string &why)
{
    size_t start = 0;
    // The <= lets an empty query or a trailing '&' produce one last empty part, which is then
    // refused for its missing '='. For "a=1" the first pass sets start to 4, past the size of 3,
    // and the loop ends.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string part = query.substr(start, end - start);
        // Only the first '=' separates; later ones belong to the value, so "a=b=c" gives "a" and
        // "b=c".
        size_t eq = part.find('=');
        if (eq == std::string::npos) {
            why = "query member \"" + part + "\" without '='";
            return false;
        }
        // Decoding comes after the split, so an escaped '&' or '=' stays part of its name or
        // value. The false keeps '+' as a plus sign, unlike in formDecode, where it means a blank.
        std::string name = httplib::detail::decode_url(part.substr(0, eq), false);
        std::string value = httplib::detail::decode_url(part.substr(eq + 1), false);
        out.emplace_back(name, value);
        start = end + 1;
    }
    return true;
}

using Members = std::vector<std::pair<std::string, json::Type>>;

// Wording for the messages of exactMembers, with the article included so that it fits after "must
// be" and "is".
const char *typeName(json::Type t)
{
    switch (t) {
    case json::Type::Null:
        return "null";
    case json::Type::Bool:
        return "a boolean";
    case json::Type::Number:
        return "a number";
    case json::Type::String:
        return "a string";
    case json::Type::Array:
        return "an array";
    case json::Type::Object:
        return "an object";
    }
    return "?";
}

// Passes only if obj has the expected members, no others, and each of the expected type. The order
// of members does not matter. Repeated names cannot be seen here; json::parse has to refuse them
// beforehand. The text in what names the object in the messages.
bool exactMembers(const json::Value &obj, const Members &expected, const std::string &what, std::string &why)
{
    if (!obj.is_object()) {
        why = what + " is not a JSON object";
        return false;
    }
    // Unexpected members are looked for first, so a misspelt name is reported as unexpected rather
    // than as a missing one.
    for (const auto &m : obj.items()) {
        bool known = false;
        for (const auto &e : expected)
            known = known || e.first == m.key();
        if (!known) {
            why = what + " has the unexpected member \"" + m.key() + "\"";
            return false;
        }
    }
    for (const auto &e : expected) {
        auto v = obj.find(e.first);
        if (v == obj.end()) {
            why = what + " lacks the member \"" + e.first + "\"";
            return false;
        }
        if (json::typeOf(*v) != e.second) {
            why = what + " member \"" + e.first + "\" must be " + typeName(e.second) + ", is " +
                  typeName(json::typeOf(*v));
            return false;
        }
    }
    return true;
}

// Needs exactMembers to have passed before: at() throws on a missing member and get<double>() on
// one that is no number. A whole number in another notation is accepted, so 5, 5.0 and 5e0 all
// give 5, while 5.5 is refused.
bool integerMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    double d = obj.at(name).get<double>();
    // A double holds every 32-bit integer exactly, so the comparison loses nothing. The range has
    // to be tested before the cast, since casting a value outside int is undefined.
    if (std::floor(d) != d || d < INT_MIN || d > INT_MAX) {
        why = std::string("member \"") + name + "\" must be a whole 32-bit number";
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

// Has the same precondition as integerMember. When the number is whole but no valid date, out has
// already been overwritten.
bool dateMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    if (!integerMember(obj, name, out, why))
        return false;
    if (!calendar::validDate(out)) {
        why = std::string("member \"") + name + "\" is no valid date yyyyMMdd: " + std::to_string(out);
        return false;
    }
    return true;
}

// Works like dateMember for times. As the value is a JSON number, leading zeros are not there:
// 09:30:00 arrives as 93000.
bool timeMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    if (!integerMember(obj, name, out, why))
        return false;
    if (!calendar::validTime(out)) {
        why = std::string("member \"") + name + "\" is no valid time hhmmss: " + std::to_string(out);
        return false;
    }
    return true;
}

// Needs the member to exist and to be a string, which exactMembers ensures, or the library throws.
bool emptyStringMember(const json::Value &obj, const char *name, std::string &why)
{
    if (!obj.at(name).get<std::string>().empty()) {
        why = std::string("member \"") + name + "\" must be the empty string";
        return false;
    }
    return true;
}

// Serves both booking operations; checkEntryBody adds bookingNr for an update. The table fixes
// only names and types, and which strings must be empty or filled is tested afterwards.
const Members BookingCreateMembers = {
    {"persNr", json::Type::Number},          {"bookingDate", json::Type::Number}, {"bookingTime", json::Type::Number},
    {"bookingTimespan", json::Type::Number}, {"bookingType", json::Type::String}, {"hourCategory", json::Type::String},
    {"empfEinh", json::Type::String},        {"bewEinh", json::Type::String},     {"text", json::Type::String},
};

// A type of Null means that the member must be present with the value null; leaving it out is an
// error too. A new time assignment therefore sends bookingNr as null.
const Members TimeAssignmentCreateMembers = {
    {"bookingNr", json::Type::Null},     {"persNr", json::Type::Number},          {"bookingDate", json::Type::Number},
    {"bookingTime", json::Type::Number}, {"bookingTimespan", json::Type::Number}, {"text", json::Type::String},
    {"koWertList", json::Type::Array},
};

// Differs from the table for creation in that bookingNr is a number, and that four members must be
// sent as null.
const Members TimeAssignmentUpdateMembers = {
    {"bookingNr", json::Type::Number},
    {"persNr", json::Type::Number},
    {"bookingDate", json::Type::Number},
    {"bookingTime", json::Type::Number},
    {"bookingTimespan", json::Type::Number},
    {"bookingType", json::Type::Null},
    {"hourCategory", json::Type::Null},
    {"bewEinh", json::Type::Null},
    {"empfEinh", json::Type::Null},
    {"einstuf", json::Type::Number},
    {"text", json::Type::String},
    {"koWertList", json::Type::Array},
};

// Checks the parsed body of the four create and update operations. An operation other than the
// three named below is treated as creating a time assignment. urlId is read only for updates, so
// creations may pass 0.
bool checkEntryBody(const json::Value &body, Operation op, int urlId, std::string &why)
{
    bool booking = op == Operation::CreateBooking || op == Operation::UpdateBooking;
    bool update = op == Operation::UpdateBooking || op == Operation::UpdateTimeAssignment;
    // A copy, so that adding bookingNr for an update leaves the shared table as it is.
    Members members = booking  ? BookingCreateMembers
                      : update ? TimeAssignmentUpdateMembers
                               : TimeAssignmentCreateMembers;
    if (booking && update)
        members.emplace_back("bookingNr", json::Type::Number);
    // Must come before everything below, which reads members with at() and get() and would throw
    // on a missing or wrongly typed one.
    if (!exactMembers(body, members, "the body", why))
        return false;
    int n;
    // The chain stops at the first failure, so why describes that one. n is only scratch space
    // here; bookingTimespan is held to the same hhmmss form as a time of day.
    if (!integerMember(body, "persNr", n, why) || !dateMember(body, "bookingDate", n, why) ||
        !timeMember(body, "bookingTime", n, why) || !timeMember(body, "bookingTimespan", n, why))
        return false;
    if (update) {
        if (!integerMember(body, "bookingNr", n, why))
            return false;
        // The entry is named twice, in the URL and in the body, and both must agree: a body with
        // bookingNr 7 sent to entry 8 is refused.
        if (n != urlId) {
            why =
                "bookingNr " + std::to_string(n) + " differs from the number " + std::to_string(urlId) + " in the URL";
            return false;
        }
    }
    if (booking) {
        if (body.at("bookingType").get<std::string>().empty()) {
            why = "member \"bookingType\" is empty";
            return false;
        }
        return emptyStringMember(body, "hourCategory", why) && emptyStringMember(body, "empfEinh", why) &&
               emptyStringMember(body, "bewEinh", why);
    }
    if (update && body.at("einstuf").get<double>() != 0) {
        why = "member \"einstuf\" must be 0";
        return false;
    }
    const json::Value &values = body.at("koWertList");
    // The size is tested before the elements, whose messages carry their index, as in
    // "koWertList[1]".
    if (values.size() != 3) {
        why = "koWertList must hold exactly three objects, holds " + std::to_string(values.size());
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        if (!exactMembers(values[i], {{"value", json::Type::String}}, "koWertList[" + std::to_string(i) + "]", why))
            return false;
    return true;
}

} // namespace

// On failure the returned answer is the 400 to send. On success it is a default Answer whose
// status is 200 as well as empty, so the caller has to go by ok and not by the status. params and
// body may be partly filled when ok is false.
Answer Server::Impl::checkRequest(const httplib::Request &req, Operation op, const std::string &variable,
                                  const std::string &query, bool hasQuery, std::map<std::string, std::string> &params,
                                  json::Value &body, bool &ok)
{
    ok = false;
    const Rule &rule = ruleOf(op);
    auto reject = [](const std::string &why) { return text(400, why); };

    // Counted first because get_header_value gives only one of several headers with the same name,
    // so a repeated one would go unnoticed.
    size_t sisCount = req.get_header_value_count("sisAppName");
    if (rule.sisAppName) {
        if (sisCount != 1)
            return reject(std::string("expected one header sisAppName: ") + rule.sisAppName + ", got " +
                          std::to_string(sisCount));
        if (req.get_header_value("sisAppName") != rule.sisAppName)
            return reject(std::string("header sisAppName must be \"") + rule.sisAppName + "\", is \"" +
                          req.get_header_value("sisAppName") + "\"");
    } else if (sisCount) {
        return reject("unexpected header sisAppName on this request");
    }

    size_t typeCount = req.get_header_value_count("Content-Type");
    if (rule.contentType) {
        // The whole value is compared, so an added parameter such as a charset makes it differ
        // unless the rule has it too.
        if (typeCount != 1 || req.get_header_value("Content-Type") != rule.contentType)
            return reject(std::string("Content-Type must be \"") + rule.contentType + "\", is \"" +
                          req.get_header_value("Content-Type") + "\"");
    } else {
        if (typeCount)
            return reject("unexpected Content-Type on a request without body");
        // A Content-Length of 0 is tolerated. A different one is refused even if no body bytes
        // were stored in the request.
        if (!req.body.empty() || (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0"))
            return reject("unexpected body on " + req.method);
    }

    if (rule.query.empty()) {
        if (hasQuery)
            return reject("unexpected query \"" + query + "\"");
    } else {
        // hasQuery is kept apart from the text of the query: if it is set and the text is empty,
        // parseQuery refuses the empty member instead.
        if (!hasQuery)
            return reject("missing query");
        std::vector<std::pair<std::string, std::string>> members;
        std::string why;
        if (!parseQuery(query, members, why))
            return reject(why);
        for (const auto &m : members) {
            bool known = false;
            for (const auto &name : rule.query)
                known = known || name == m.first;
            if (!known)
                return reject("unexpected query member \"" + m.first + "\"");
            // emplace does not overwrite, so its false result reveals a repeated name. Together
            // with the loop below, each name in the rule is then present exactly once.
            if (!params.emplace(m.first, m.second).second)
                return reject("query member \"" + m.first + "\" given twice");
        }
        for (const auto &name : rule.query)
            if (!params.count(name))
                return reject("missing query member \"" + name + "\"");
    }

    // Returns the reason, or an empty string if the value is fine. Eight characters are required
    // before isDecimal sets d, and only then is d read. params[name] would create an empty entry
    // for an absent name, which fails the length test.
    auto dateParam = [&](const char *name) -> std::string {
        long long d;
        const std::string &v = params[name];
        if (v.size() != 8 || !isDecimal(v, d) || !calendar::validDate(d))
            return std::string("query member \"") + name + "\" is no valid date yyyyMMdd: \"" + v + "\"";
        return {};
    };
    // Negative numbers pass, but leading zeros, signs like '+' and blanks do not, as isDecimal
    // decides.
    auto numberParam = [&](const char *name) -> std::string {
        long long n;
        if (!isDecimal(params[name], n))
            return std::string("query member \"") + name + "\" is no decimal number: \"" + params[name] + "\"";
        return {};
    };
    std::string why;
    // An empty why means that nothing is wrong so far. Each later step tests it first, so that the
    // earliest failure is the one reported.
    switch (op) {
    case Operation::GetBookings:
    case Operation::GetTimeAssignments:
        why = dateParam("start");
        if (why.empty())
            why = dateParam("end");
        if (why.empty())
            why = numberParam("pnrLst");
        break;
    case Operation::DeleteBooking:
        if (!params["text"].empty())
            why = "query member \"text\" must be empty";
        break;
    case Operation::GetProjects:
        why = numberParam("persnr");
        if (why.empty())
            why = dateParam("date");
        if (why.empty() && params["dqkey"] != "KOST")
            why = "query member \"dqkey\" must be KOST";
        for (const char *name : {"kowert0", "kowert1", "kowert2", "term"})
            if (why.empty() && !params[name].empty())
                why = std::string("query member \"") + name + "\" must be empty";
        break;
    case Operation::ReportPath:
        why = numberParam("persNr");
        if (why.empty())
            why = dateParam("date");
        break;
    default:
        break;
    }
    if (!why.empty())
        return reject(why);

    int urlId = 0;
    // Only these operations address an existing entry. Zero and negative numbers are refused, and
    // isDecimal has kept id within int, so the cast below is exact.
    if (op == Operation::UpdateBooking || op == Operation::DeleteBooking || op == Operation::UpdateTimeAssignment ||
        op == Operation::DeleteTimeAssignment) {
        long long id;
        if (!isDecimal(variable, id) || id <= 0)
            return reject("\"" + variable + "\" is no entry number");
        urlId = static_cast<int>(id);
    }

    if (op == Operation::Login) {
        std::set<std::string> seen;
        size_t start = 0;
        // Splits the body as parseQuery splits a query, so an empty body or a trailing '&' is
        // refused. The members are decoded with the stricter formDecode.
        while (start <= req.body.size()) {
            size_t end = req.body.find('&', start);
            if (end == std::string::npos)
                end = req.body.size();
            std::string part = req.body.substr(start, end - start);
            size_t eq = part.find('=');
            if (eq == std::string::npos)
                return reject("form member without '='");
            std::string name, value;
            // The name is decoded before it is compared, so "lo%67in" counts as "login".
            if (!formDecode(part.substr(0, eq), name, why) || !formDecode(part.substr(eq + 1), value, why))
                return reject(why);
            if (name != "j_username" && name != "j_password" && name != "login")
                return reject("unexpected form member \"" + name + "\"");
            if (!seen.insert(name).second)
                return reject("form member \"" + name + "\" given twice");
            params[name] = value;
            start = end + 1;
        }
        for (const char *name : {"j_username", "j_password", "login"})
            if (!seen.count(name))
                return reject(std::string("missing form member \"") + name + "\"");
        if (params["login"] != "Anmelden")
            return reject("form member \"login\" must be Anmelden");
    }

    // Login has a content type too, but its body is a form and was dealt with above. The parsed
    // value stays in body for the caller.
    if (rule.contentType && op != Operation::Login) {
        if (!json::parse(req.body, body, why))
            return reject("body is no valid JSON: " + why);
        if (!checkEntryBody(body, op, urlId, why))
            return reject(why);
    }
    ok = true;
    return {};
}

} // namespace standin
