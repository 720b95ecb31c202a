#pragma once

// The session cookie: reading the ids a request carries and writing a new one.

#include <httplib.h>

#include <string>
#include <vector>

namespace standin {

long long nowMs();
std::string sessionCookieOf(const httplib::Request &req, std::vector<std::string> &all);
std::string sessionCookie(const std::string &id);

} // namespace standin
