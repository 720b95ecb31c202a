#pragma once

// A small JSON value with a strict parser and a writer. The stand-in keeps its own so that it reads
// the client's bodies independently of the client's JSON library.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin::json {

class Value
{
public:
    enum class Type
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_type(Type::Bool), m_bool(b) {}
    Value(int n) : m_type(Type::Number), m_number(n) {}
    Value(long long n) : m_type(Type::Number), m_number(static_cast<double>(n)) {}
    Value(double n) : m_type(Type::Number), m_number(n) {}
    Value(const char *s) : m_type(Type::String), m_string(s) {}
    Value(std::string s) : m_type(Type::String), m_string(std::move(s)) {}

    static Value array() { return Value(Type::Array); }
    static Value object() { return Value(Type::Object); }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    double number() const { return m_number; }
    const std::string &string() const { return m_string; }
    const std::vector<Value> &items() const { return m_items; }
    // Members in the order they were added or parsed.
    const std::vector<std::pair<std::string, Value>> &members() const { return m_members; }
    const Value *find(const std::string &name) const;

    Value &append(Value v);
    Value &set(const std::string &name, Value v);

    std::string dump() const;

private:
    explicit Value(Type t) : m_type(t) {}
    void dumpTo(std::string &out) const;

    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<Value> m_items;
    std::vector<std::pair<std::string, Value>> m_members;
};

// Parses one JSON document (RFC 8259: no trailing commas, no comments, valid UTF-8 strings). Duplicate
// member names are an error, since their meaning depends on the reader. On failure returns false and
// sets `error` to a one-line reason.
bool parse(const std::string &text, Value &out, std::string &error);

std::string quote(const std::string &s);

} // namespace standin::json
