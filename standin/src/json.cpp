#include "json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace standin::json {

const Value *Value::find(const std::string &name) const
{
    for (const auto &m : m_members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

Value &Value::append(Value v)
{
    m_items.push_back(std::move(v));
    return *this;
}

Value &Value::set(const std::string &name, Value v)
{
    for (auto &m : m_members)
        if (m.first == name) {
            m.second = std::move(v);
            return *this;
        }
    m_members.emplace_back(name, std::move(v));
    return *this;
}

std::string quote(const std::string &s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string Value::dump() const
{
    std::string out;
    dumpTo(out);
    return out;
}

void Value::dumpTo(std::string &out) const
{
    switch (m_type) {
    case Type::Null:
        out += "null";
        break;
    case Type::Bool:
        out += m_bool ? "true" : "false";
        break;
    case Type::Number: {
        char buf[40];
        if (std::floor(m_number) == m_number && std::fabs(m_number) < 1e15)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_number));
        else
            std::snprintf(buf, sizeof buf, "%.17g", m_number);
        out += buf;
        break;
    }
    case Type::String:
        out += quote(m_string);
        break;
    case Type::Array:
        out += '[';
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (i)
                out += ',';
            m_items[i].dumpTo(out);
        }
        out += ']';
        break;
    case Type::Object:
        out += '{';
        for (size_t i = 0; i < m_members.size(); ++i) {
            if (i)
                out += ',';
            out += quote(m_members[i].first);
            out += ':';
            m_members[i].second.dumpTo(out);
        }
        out += '}';
        break;
    }
}

namespace {

class Parser
{
public:
    explicit Parser(const std::string &text) : s(text) {}

    bool document(Value &out)
    {
        skipSpace();
        if (!value(out, 0))
            return false;
        skipSpace();
        if (pos != s.size())
            return fail("unexpected text after the JSON value");
        return true;
    }

    std::string error;

private:
    const std::string &s;
    size_t pos = 0;

    bool fail(const std::string &why)
    {
        if (error.empty())
            error = why + " at offset " + std::to_string(pos);
        return false;
    }

    void skipSpace()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    }

    bool literal(const char *word)
    {
        size_t n = std::char_traits<char>::length(word);
        if (s.compare(pos, n, word) != 0)
            return fail("invalid literal");
        pos += n;
        return true;
    }

    bool value(Value &out, int depth)
    {
        if (depth > 64)
            return fail("nesting too deep");
        if (pos >= s.size())
            return fail("unexpected end of text");
        char c = s[pos];
        if (c == '{')
            return object(out, depth);
        if (c == '[')
            return array(out, depth);
        if (c == '"') {
            std::string str;
            if (!string(str))
                return false;
            out = Value(std::move(str));
            return true;
        }
        if (c == 't') {
            out = Value(true);
            return literal("true");
        }
        if (c == 'f') {
            out = Value(false);
            return literal("false");
        }
        if (c == 'n') {
            out = Value();
            return literal("null");
        }
        return number(out);
    }

    bool number(Value &out)
    {
        size_t start = pos;
        if (pos < s.size() && s[pos] == '-')
            ++pos;
        if (pos >= s.size() || !isdigit(static_cast<unsigned char>(s[pos])))
            return fail("invalid value");
        if (s[pos] == '0')
            ++pos;
        else
            while (pos < s.size() && isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            if (pos >= s.size() || !isdigit(static_cast<unsigned char>(s[pos])))
                return fail("invalid number");
            while (pos < s.size() && isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
        }
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            ++pos;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
                ++pos;
            if (pos >= s.size() || !isdigit(static_cast<unsigned char>(s[pos])))
                return fail("invalid number");
            while (pos < s.size() && isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
        }
        out = Value(std::strtod(s.substr(start, pos - start).c_str(), nullptr));
        return true;
    }

    static void appendUtf8(std::string &out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(unsigned &cp)
    {
        if (pos + 4 > s.size())
            return fail("short \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s[pos++];
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<unsigned>(c - 'A' + 10);
            else
                return fail("invalid \\u escape");
        }
        return true;
    }

    // Copies one UTF-8 sequence, refusing overlong forms, surrogates and stray bytes.
    bool utf8(std::string &out)
    {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        int extra = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return fail("invalid UTF-8");
        }
        if (pos + static_cast<size_t>(extra) >= s.size())
            return fail("invalid UTF-8");
        for (int i = 1; i <= extra; ++i) {
            unsigned char cc = static_cast<unsigned char>(s[pos + i]);
            if ((cc & 0xC0) != 0x80)
                return fail("invalid UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("invalid UTF-8");
        out.append(s, pos, static_cast<size_t>(extra + 1));
        pos += static_cast<size_t>(extra + 1);
        return true;
    }

    bool string(std::string &out)
    {
        ++pos; // opening quote
        while (true) {
            if (pos >= s.size())
                return fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(s[pos]);
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c < 0x20)
                return fail("control character in string");
            if (c == '\\') {
                ++pos;
                if (pos >= s.size())
                    return fail("unterminated string");
                char e = s[pos++];
                switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp))
                        return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (s.compare(pos, 2, "\\u") != 0)
                            return fail("lone surrogate");
                        pos += 2;
                        if (!hex4(low))
                            return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return fail("lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("lone surrogate");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("invalid escape");
                }
            } else if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos;
            } else if (!utf8(out)) {
                return false;
            }
        }
    }

    bool array(Value &out, int depth)
    {
        ++pos;
        out = Value::array();
        skipSpace();
        if (pos < s.size() && s[pos] == ']') {
            ++pos;
            return true;
        }
        while (true) {
            skipSpace();
            Value item;
            if (!value(item, depth + 1))
                return false;
            out.append(std::move(item));
            skipSpace();
            if (pos >= s.size())
                return fail("unterminated array");
            if (s[pos] == ',') {
                ++pos;
                continue;
            }
            if (s[pos] == ']') {
                ++pos;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool object(Value &out, int depth)
    {
        ++pos;
        out = Value::object();
        std::set<std::string> seen;
        skipSpace();
        if (pos < s.size() && s[pos] == '}') {
            ++pos;
            return true;
        }
        while (true) {
            skipSpace();
            if (pos >= s.size() || s[pos] != '"')
                return fail("expected a member name");
            std::string name;
            if (!string(name))
                return false;
            if (!seen.insert(name).second)
                return fail("duplicate member \"" + name + "\"");
            skipSpace();
            if (pos >= s.size() || s[pos] != ':')
                return fail("expected ':'");
            ++pos;
            skipSpace();
            Value v;
            if (!value(v, depth + 1))
                return false;
            out.set(name, std::move(v));
            skipSpace();
            if (pos >= s.size())
                return fail("unterminated object");
            if (s[pos] == ',') {
                ++pos;
                continue;
            }
            if (s[pos] == '}') {
                ++pos;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }
};

} // namespace

bool parse(const std::string &text, Value &out, std::string &error)
{
    Parser p(text);
    if (p.document(out))
        return true;
    error = p.error;
    return false;
}

} // namespace standin::json
