#pragma once

// JSON in the stand-in: nlohmann's library with members kept in their order, read strictly so that the
// stand-in notices what a lenient reader would let pass.

#include <nlohmann/json.hpp>

#include <string>

namespace standin::json {

using Value = nlohmann::ordered_json;

enum class Type
{
    Null,
    Bool,
    Number,
    String,
    Array,
    Object
};

// The kind of a value; integers and floating-point numbers are both a Number.
Type typeOf(const Value &v);

// Parses one JSON document (RFC 8259: no trailing commas, no comments, no byte order mark, valid UTF-8
// strings). Duplicate member names are an error, since their meaning depends on the reader. On failure
// returns false and sets `error` to a one-line reason.
bool parse(const std::string &text, Value &out, std::string &error);

// Compact text. A string that is not valid UTF-8 (only test data can hold one) comes out with U+FFFD.
std::string dump(const Value &v);

bool validUtf8(const std::string &s);

} // namespace standin::json
