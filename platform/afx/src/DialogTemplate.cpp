/*
 * Parses the text form of a dialog template into a DialogTemplate. ParseDialogTemplate takes the
 * text line by line, Tokenize splits a line into words, and ParseLine acts on the first word: the
 * DIALOG line has to come before the others, and a line that is not a dialog setting describes one
 * control. The first error ends the parse and is reported with its line number, and no partial
 * template is returned. LoadDialogTemplate feeds it the text from a module's resource.
 */
#include "afx/DialogTemplate.h"

#include "sys/Resources.h"

#include <charconv>
#include <map>

namespace {

// One line split into words; a quoted string is one word, with its escapes undone.
struct Token {
    std::string text;
    bool quoted = false;
};

bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Commas separate words just as blanks do, so "10,20" and "10 20" read the same. Skipping
        // the carriage return lets files with CR LF line ends through.
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == '#') {
            // A # outside a quoted string starts a comment that runs to the end of the line.
            break;
        } else if (c == '"') {
            // The token is kept even when the string is empty, since "" is a valid text for a
            // control.
            Token token{"", true};
            ++i;
            for (;; ++i) {
                if (i >= line.size()) {
                    *error = "unterminated string";
                    return false;
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    ++i;
                }
                token.text += line[i];
            }
            tokens->push_back(std::move(token));
        } else {
            const std::size_t start = i;
            // A quote does not end a bare word: ab"c is a single unquoted word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != ',' && line[i] != '#') {
                ++i;
            }
            tokens->push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return true;
}

bool Number(const Token& token, int* value) {
    // A quoted "12" is text and is not accepted as a number.
    if (token.quoted) {
        return false;
    }
    const char* end = token.text.data() + token.text.size();
    const auto [ptr, ec] = std::from_chars(token.text.data(), end, *value);
    // The whole word has to be used up: "12" and "-1" pass, while "12px" and "+5" fail.
    return ec == std::errc() && ptr == end;
}

// Reads x, y, width and height from position at and turns them into edges: 10 20 50 14 becomes
// {10, 20, 60, 34}. Negative sizes are refused, negative positions are not, and on failure rect is
// left as it was.
bool Rect(const std::vector<Token>& t, std::size_t at, RECT* rect) {
    int x = 0, y = 0, w = 0, h = 0;
    if (t.size() < at + 4 || !Number(t[at], &x) || !Number(t[at + 1], &y) || !Number(t[at + 2], &w) ||
        !Number(t[at + 3], &h) || w < 0 || h < 0) {
        return false;
    }
    *rect = {x, y, x + w, y + h};
    return true;
}

// Lookups are case-sensitive, so "ltext" is an unknown keyword.
const std::map<std::string, DialogItemKind, std::less<>> kKinds{
    {"LTEXT", DialogItemKind::LText},
    {"CTEXT", DialogItemKind::CText},
    {"RTEXT", DialogItemKind::RText},
    {"EDITTEXT", DialogItemKind::EditText},
    {"PUSHBUTTON", DialogItemKind::PushButton},
    {"DEFPUSHBUTTON", DialogItemKind::DefPushButton},
    {"AUTOCHECKBOX", DialogItemKind::AutoCheckBox},
    {"ICON", DialogItemKind::Icon},
};

const std::map<std::string, unsigned, std::less<>> kItemFlags{
    {"TABSTOP", DF_TABSTOP},   {"BORDER", DF_BORDER},       {"AUTOHSCROLL", DF_AUTOHSCROLL},
    {"READONLY", DF_READONLY}, {"MULTILINE", DF_MULTILINE}, {"NOTVISIBLE", DF_NOTVISIBLE},
    {"GROUP", DF_GROUP},
};

const std::map<std::string, unsigned, std::less<>> kStyles{
    {"POPUP", DS_POPUP},     {"CHILD", DS_CHILD},           {"CAPTION", DS_CAPTION},
    {"SYSMENU", DS_SYSMENU}, {"MODALFRAME", DS_MODALFRAME}, {"CENTER", DS_CENTER},
};

// Adds the flags named from position from onwards to those already set, so several STYLE lines add
// up. A list without words is valid and changes nothing.
bool Flags(const std::vector<Token>& t, std::size_t from,
           const std::map<std::string, unsigned, std::less<>>& known, unsigned* flags, std::string* error) {
    for (std::size_t i = from; i < t.size(); ++i) {
        const auto found = known.find(t[i].text);
        if (t[i].quoted || found == known.end()) {
            *error = "unknown flag " + t[i].text;
            return false;
        }
        *flags |= found->second;
    }
    return true;
}

bool ParseLine(const std::vector<Token>& t, DialogTemplate* dialog, bool* sawDialog, std::string* error) {
    // Needs at least one token; ParseDialogTemplate does not pass on blank and comment lines.
    const std::string& word = t[0].text;
    if (t[0].quoted) {
        *error = "a line starts with a keyword";
        return false;
    }
    if (word == "DIALOG") {
        *sawDialog = true;
        // The keyword and four numbers make exactly 5 words.
        if (t.size() != 5 || !Rect(t, 1, &dialog->rect)) {
            *error = "DIALOG needs x y width height";
            return false;
        }
        return true;
    }
    if (!*sawDialog) {
        *error = "the template starts with DIALOG";
        return false;
    }
    if (word == "STYLE") {
        return Flags(t, 1, kStyles, &dialog->style, error);
    }
    if (word == "CAPTION") {
        if (t.size() != 2 || !t[1].quoted) {
            *error = "CAPTION needs one string";
            return false;
        }
        dialog->caption = t[1].text;
        return true;
    }
    if (word == "FONT") {
        // The face has to be quoted and the size positive. A bad size may already be stored in
        // dialog at this point, but the caller discards dialog on failure.
        if (t.size() != 3 || !Number(t[1], &dialog->fontPoints) || !t[2].quoted || dialog->fontPoints <= 0) {
            *error = "FONT needs points and a face";
            return false;
        }
        dialog->fontFace = t[2].text;
        return true;
    }
    const auto kind = kKinds.find(word);
    if (kind == kKinds.end()) {
        *error = "unknown keyword " + word;
        return false;
    }
    DialogItemTemplate item;
    item.kind = kind->second;
    // Words 0 to 6 are the keyword, the text, the id and the four rectangle numbers; flags begin
    // at 7. In EDITTEXT "" 101 10 20 50 14 TABSTOP the id is 101 and TABSTOP is word 7.
    if (t.size() < 7 || !t[1].quoted || !Number(t[2], &item.id) || !Rect(t, 3, &item.rect)) {
        *error = word + " needs \"text\" id x y width height";
        return false;
    }
    item.text = t[1].text;
    if (!Flags(t, 7, kItemFlags, &item.flags, error)) {
        return false;
    }
    dialog->items.push_back(std::move(item));
    return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error) {
    DialogTemplate dialog;
    bool sawDialog = false;
    std::string reason;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        // On a last line without a newline, end is npos: substr then takes all that remains, and
        // text becomes empty, which ends the loop.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<Token> tokens;
        // The order matters: ParseLine reads the first token, so it may run only when Tokenize
        // succeeded and found one.
        const bool ok = Tokenize(line, &tokens, &reason) &&
                        (tokens.empty() || ParseLine(tokens, &dialog, &sawDialog, &reason));
        if (!ok) {
            if (error) {
                *error = "line " + std::to_string(lineNumber) + ": " + reason;
            }
            return std::nullopt;
        }
    }
    // Reached when the text is empty or holds only blank and comment lines, since any other line
    // before DIALOG has already failed.
    if (!sawDialog) {
        if (error) {
            *error = "no DIALOG line";
        }
        return std::nullopt;
    }
    return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, int id, std::string* error) {
    const auto resource = FindResource(module, ResourceType::Dialog, id);
    if (!resource) {
        if (error) {
            *error = "no dialog resource " + std::to_string(id);
        }
        return std::nullopt;
    }
    // A view of the resource's bytes without a copy. The resource needs no terminating zero, and
    // the parsed template keeps its own strings.
    const std::string_view text(reinterpret_cast<const char*>(resource->data()), resource->size());
    return ParseDialogTemplate(text, error);
}
