// What each operation looks like on the wire, and how a path leads to it.
#include "rules.h"

namespace standin {

namespace {

const char *const BookingCalendar = "bookingCalendar";

// One entry for each operation that can be served. Operations that share a path must differ in
// their method, because handle picks between them by that alone. The table is built on first use
// and then stays put, so references into it remain valid.
const std::vector<Rule> &rules()
{
    static const std::vector<Rule> r = {
        {Operation::LoginPage, "GET", nullptr, nullptr, {}},
        {Operation::Login, "POST", nullptr, "application/x-www-form-urlencoded", {}},
        {Operation::UserInfo, "GET", "home", nullptr, {}},
        {Operation::GetBookings, "GET", BookingCalendar, nullptr, {"start", "end", "pnrLst"}},
        {Operation::CreateBooking, "POST", BookingCalendar, "application/json", {}},
        {Operation::UpdateBooking, "PUT", BookingCalendar, "application/json", {}},
        {Operation::DeleteBooking, "DELETE", BookingCalendar, nullptr, {"text"}},
        {Operation::GetTimeAssignments, "GET", BookingCalendar, nullptr, {"start", "end", "pnrLst"}},
        {Operation::CreateTimeAssignment, "POST", BookingCalendar, "application/json", {}},
        {Operation::UpdateTimeAssignment, "PUT", BookingCalendar, "application/json", {}},
        {Operation::DeleteTimeAssignment, "DELETE", BookingCalendar, nullptr, {}},
        {Operation::GetProjects,
         "GET",
         BookingCalendar,
         nullptr,
         {"persnr", "date", "dqkey", "kowert0", "kowert1", "kowert2", "term"}},
        {Operation::ReportPath, "GET", BookingCalendar, nullptr, {"persNr", "date"}},
        {Operation::ReportDocument, "GET", nullptr, nullptr, {}},
        {Operation::Releases, "GET", nullptr, nullptr, {}},
    };
    return r;
}

} // namespace

// An operation without an entry, such as Unknown, gets the first rule in the table, so moving the
// entries around changes that fallback. handle asks only for operations that candidates returned,
// and those all have an entry.
const Rule &ruleOf(Operation op)
{
    for (const Rule &r : rules())
        if (r.operation == op)
            return r;
    return rules().front();
}

// Used for the log line of each request. The switch has no default, so a compiler that warns about
// unhandled enumerators points at an operation added without a name.
const char *nameOf(Operation op)
{
    switch (op) {
    case Operation::LoginPage:
        return "LoginPage";
    case Operation::Login:
        return "Login";
    case Operation::UserInfo:
        return "UserInfo";
    case Operation::GetBookings:
        return "GetBookings";
    case Operation::CreateBooking:
        return "CreateBooking";
    case Operation::UpdateBooking:
        return "UpdateBooking";
    case Operation::DeleteBooking:
        return "DeleteBooking";
    case Operation::GetTimeAssignments:
        return "GetTimeAssignments";
    case Operation::CreateTimeAssignment:
        return "CreateTimeAssignment";
    case Operation::UpdateTimeAssignment:
        return "UpdateTimeAssignment";
    case Operation::DeleteTimeAssignment:
        return "DeleteTimeAssignment";
    case Operation::GetProjects:
        return "GetProjects";
    case Operation::ReportPath:
        return "ReportPath";
    case Operation::ReportDocument:
        return "ReportDocument";
    case Operation::Releases:
        return "Releases";
    // Leaves the switch for the common return, which also catches a value outside the enumeration.
    case Operation::Unknown:
        break;
    }
    return "Unknown";
}

// A string shorter than the prefix simply compares unequal, because compare stops at its end; no
// length check is needed.
bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Maps a path to the operations it can mean, without looking at the method. An empty result means
// there is no such resource and leads to 404. For paths that end in a number or token, that part
// goes into variable; business later turns it into a booking number or looks up a report with it.
std::vector<Operation> candidates(const std::string &path, std::string &variable)
{
    static const std::string base = "/evoApps/";
    if (path == "/releases")
        return {Operation::Releases};
    // Apart from the release list, everything lives below this base; what follows compares only
    // the rest of the path.
    if (!startsWith(path, base))
        return {};
    std::string rest = path.substr(base.size());
    if (rest == "pages/login.jsp")
        return {Operation::LoginPage};
    if (rest == "pages/j_spring_security_check")
        return {Operation::Login};
    if (rest == "json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO")
        return {Operation::UserInfo};
    // Whole paths are compared, so "json/bookings" and "json/booking" cannot be mixed up although
    // one begins with the other.
    if (rest == "json/bookings")
        return {Operation::GetBookings};
    if (rest == "json/booking")
        return {Operation::CreateBooking};
    // Reading and creating time assignments share this path, whereas bookings use two separate
    // ones.
    if (rest == "json/azebooking")
        return {Operation::GetTimeAssignments, Operation::CreateTimeAssignment};
    if (rest == "json/combobox")
        return {Operation::GetProjects};
    if (rest == "json/auswertung/month")
        return {Operation::ReportPath};
    // Matches a prefix followed by exactly one more segment, which becomes the variable:
    // "json/booking/17" gives "17". An empty segment or a further slash is no match, and variable
    // is then left as it was.
    auto tail = [&](const std::string &prefix) {
        if (!startsWith(rest, prefix) || rest.size() == prefix.size() ||
            rest.find('/', prefix.size()) != std::string::npos)
            return false;
        variable = rest.substr(prefix.size());
        return true;
    };
    if (tail("json/booking/"))
        return {Operation::UpdateBooking, Operation::DeleteBooking};
    if (tail("json/azebooking/"))
        return {Operation::UpdateTimeAssignment, Operation::DeleteTimeAssignment};
    // tail has to run first, because it fills the variable that the other two conditions inspect.
    // More than four characters are required so that something remains in front of the ending:
    // "ab12.pdf" passes, ".pdf" alone does not.
    if (tail("pages/auswertung/") && variable.size() > 4 && variable.compare(variable.size() - 4, 4, ".pdf") == 0) {
        // Cuts the ending off, since reports are stored under the bare token that ReportPath
        // created.
        variable.resize(variable.size() - 4);
        return {Operation::ReportDocument};
    }
    return {};
}

} // namespace standin
