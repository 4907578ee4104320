#include "IdlLexer.h"

#include "com/Guid.h"

#include <cctype>

namespace {
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::vector<IdlToken> IdlLexer::Tokens() {
    std::vector<IdlToken> tokens;
    do {
        SkipBlanksAndComments();
        tokens.push_back(Next());
    } while (tokens.back().kind != IdlToken::End);
    return tokens;
}

void IdlLexer::SkipBlanksAndComments() {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (c == '#') {
            while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
                ++m_pos;
            }
        } else {
            return;
        }
    }
}

bool IdlLexer::AtGuid() const {
    return m_pos + 38 <= m_text.size() && GuidFromString(m_text.substr(m_pos, 38)).has_value();
}

IdlToken IdlLexer::Next() {
    IdlToken token;
    token.line = m_line;
    if (m_pos >= m_text.size()) {
        return token;
    }
    const char c = m_text[m_pos];
    const std::size_t start = m_pos;
    if (c == '"') {
        return StringToken();
    }
    if (c == '{' && AtGuid()) {
        token.kind = IdlToken::Guid;
        token.text = m_text.substr(m_pos, 38);
        m_pos += 38;
        return token;
    }
    if (IsDigit(c) || ((c == '-' || c == '+') && m_pos + 1 < m_text.size() && IsDigit(m_text[m_pos + 1]))) {
        ++m_pos;
        while (m_pos < m_text.size() && (IsNameChar(m_text[m_pos]) || m_text[m_pos] == '.')) {
            ++m_pos;
        }
        token.kind = IdlToken::Number;
    } else if (IsNameChar(c)) {
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) {
            ++m_pos;
        }
        token.kind = IdlToken::Name;
    } else if (c == '{' || c == '}' || c == '(' || c == ')' || c == ',') {
        ++m_pos;
        token.kind = IdlToken::Punct;
    } else {
        throw IdlError(m_line, std::string("unexpected character '") + c + "'");
    }
    token.text = m_text.substr(start, m_pos - start);
    return token;
}

IdlToken IdlLexer::StringToken() {
    IdlToken token;
    token.kind = IdlToken::String;
    token.line = m_line;
    ++m_pos;  // the opening quote
    while (m_pos < m_text.size() && m_text[m_pos] != '"') {
        char c = m_text[m_pos++];
        if (c == '\n') {
            break;
        }
        if (c == '\\' && m_pos < m_text.size()) {
            c = m_text[m_pos++];
        }
        token.text += c;
    }
    if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
        throw IdlError(token.line, "unterminated string");
    }
    ++m_pos;
    return token;
}
