#pragma once
// Splits a type library description into tokens: names, numbers (decimal, 0x hex, with an
// optional sign and ".minor" part for versions), quoted strings, braced GUIDs and punctuation.
// "#" starts a comment that runs to the end of the line.
#include <stdexcept>
#include <string>
#include <vector>

struct IdlToken {
    enum Kind { Name, Number, String, Guid, Punct, End };
    Kind kind = End;
    std::string text;  // a string's text without quotes and escapes
    int line = 0;
};

// A description error with its line, reported by midl as "FILE:LINE: message".
struct IdlError : std::runtime_error {
    IdlError(int at, const std::string& message) : std::runtime_error(message), line(at) {}
    int line;
};

class IdlLexer {
public:
    explicit IdlLexer(std::string text) : m_text(std::move(text)) {}
    std::vector<IdlToken> Tokens();

private:
    void SkipBlanksAndComments();
    IdlToken Next();
    IdlToken StringToken();
    bool AtGuid() const;

    std::string m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};
