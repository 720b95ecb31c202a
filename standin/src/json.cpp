// The strict reader on the library's SAX interface, and the few conversions the stand-in needs.
#include "json.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace standin::json {

namespace {

constexpr std::size_t MaxDepth = 64;

// Watches the parser's events for what its document reader lets pass: a member name given twice (the
// reader keeps the last one) and nesting far deeper than any body of the protocol.
class StrictReader : public Value::json_sax_t
{
public:
    std::string error;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t &) override { return value(); }
    bool string(string_t &) override { return value(); }
    bool binary(binary_t &) override { return value(); }

    bool start_object(std::size_t) override { return open(); }
    bool key(string_t &name) override
    {
        if (!m_names.back().insert(name).second)
            return fail("duplicate member \"" + name + "\"");
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string &, const Value::exception &ex) override
    {
        // Drops the library's "[json.exception.parse_error.101] " prefix.
        std::string what = ex.what();
        size_t end = what.find("] ");
        return fail(end == std::string::npos ? what : what.substr(end + 2));
    }

private:
    // One set of member names per open object or array, innermost last.
    std::vector<std::set<std::string>> m_names;

    bool value() { return m_names.size() <= MaxDepth || fail("nesting too deep"); }
    bool open()
    {
        if (!value())
            return false;
        m_names.emplace_back();
        return true;
    }
    bool close()
    {
        m_names.pop_back();
        return true;
    }
    bool fail(const std::string &why)
    {
        if (error.empty())
            error = why;
        return false;
    }
};

} // namespace

Type typeOf(const Value &v)
{
    switch (v.type()) {
    case Value::value_t::null:
    case Value::value_t::binary: // neither comes out of JSON text
    case Value::value_t::discarded:
        return Type::Null;
    case Value::value_t::boolean:
        return Type::Bool;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
        return Type::Number;
    case Value::value_t::string:
        return Type::String;
    case Value::value_t::array:
        return Type::Array;
    case Value::value_t::object:
        return Type::Object;
    }
    return Type::Null;
}

bool parse(const std::string &text, Value &out, std::string &error)
{
    // The library skips a leading byte order mark, which RFC 8259 forbids a sender to write, and takes a
    // NUL byte outside a string for the end of the text, ignoring whatever follows.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        error = "byte order mark before the JSON value";
        return false;
    }
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "NUL byte at offset " + std::to_string(nul);
        return false;
    }
    StrictReader reader;
    if (!Value::sax_parse(text, &reader)) {
        error = reader.error;
        return false;
    }
    out = Value::parse(text);
    return true;
}

std::string dump(const Value &v)
{
    return v.dump(-1, ' ', false, Value::error_handler_t::replace);
}

bool validUtf8(const std::string &s)
{
    try {
        Value(s).dump();
        return true;
    } catch (const Value::type_error &) {
        return false;
    }
}

} // namespace standin::json
