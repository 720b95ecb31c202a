#pragma once

// The table of operations: the method, sisAppName header, body type and query members of each, and the
// operations a request path can name.

#include "standin/server.h"

#include <string>
#include <vector>

namespace standin {

struct Rule
{
    Operation operation;
    const char *method;
    const char *sisAppName;  // required value, or nullptr: the header must be absent
    const char *contentType; // required for a body, or nullptr: no body
    std::vector<std::string> query;
};

const Rule &ruleOf(Operation op);
const char *nameOf(Operation op);
bool startsWith(const std::string &s, const std::string &prefix);
// The operations a raw path can name (before the method decides), and the path's variable part.
std::vector<Operation> candidates(const std::string &path, std::string &variable);

} // namespace standin
