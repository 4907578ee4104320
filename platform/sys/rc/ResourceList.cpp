#include "ResourceList.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string_view>
#include <utility>

namespace {

// The numbers of sys/Resources.h's ResourceType.
constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> Types{{{"BITMAP", 2},
                                                                           {"ICON", 3},
                                                                           {"DIALOG", 5},
                                                                           {"STRING", 6},
                                                                           {"VERSION", 16},
                                                                           {"TYPELIB", 100},
                                                                           {"HTML", 23}}};
constexpr std::uint16_t StringType = 6;
constexpr std::string_view BinaryPrefix = "${BIN}/";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The text between the quotes, unescaped; `rest` keeps what follows the closing quote.
std::string QuotedText(std::string_view& rest) {
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '"') {
        throw ResourceListError("a string must be given in double quotes");
    }
    std::string text;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i == rest.size()) {
            break;
        }
        switch (rest[i]) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        default: throw ResourceListError(std::string("unknown escape \\") + rest[i]);
        }
    }
    throw ResourceListError("the string has no closing quote");
}

// Drops a comment: `#` at the start or after a blank (a path may hold a `#` of its own).
std::string_view WithoutComment(std::string_view rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '#' && (i == 0 || IsBlank(rest[i - 1]))) {
            return Trim(rest.substr(0, i));
        }
    }
    return Trim(rest);
}

std::uint16_t TypeNumber(std::string_view word) {
    const auto it =
        std::find_if(Types.begin(), Types.end(), [word](const auto& type) { return type.first == word; });
    if (it == Types.end()) {
        throw ResourceListError("unknown resource type \"" + std::string(word) + "\"");
    }
    return it->second;
}

int IdNumber(std::string_view word) {
    int id = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
        throw ResourceListError("the id \"" + std::string(word) + "\" is not a whole number");
    }
    return id;
}

std::filesystem::path ResolvePath(std::string_view path, const std::filesystem::path& listFolder,
                                  const std::filesystem::path& binaryFolder) {
    if (path.empty()) {
        throw ResourceListError("the resource names no file");
    }
    if (path.starts_with(BinaryPrefix)) {
        return binaryFolder / path.substr(BinaryPrefix.size());
    }
    const std::filesystem::path given(path);
    return given.is_absolute() ? given : listFolder / given;
}

ResourceItem ParseLine(std::string_view line, const std::filesystem::path& listFolder,
                       const std::filesystem::path& binaryFolder) {
    std::string_view rest = line;
    ResourceItem item;
    item.type = TypeNumber(NextWord(rest));
    item.id = IdNumber(NextWord(rest));
    if (item.type == StringType) {
        item.text = QuotedText(rest);
        if (!WithoutComment(rest).empty()) {
            throw ResourceListError("unexpected text after the string");
        }
    } else {
        item.file = ResolvePath(WithoutComment(rest), listFolder, binaryFolder);
        if (!std::filesystem::is_regular_file(item.file)) {
            throw ResourceListError(item.file.string() + ": the resource file cannot be read");
        }
    }
    return item;
}

}  // namespace

ResourceList ResourceList::read(const std::filesystem::path& list,
                                const std::filesystem::path& binaryFolder) {
    std::ifstream in(list);
    if (!in) {
        throw ResourceListError(list.string() + ": cannot be read");
    }
    ResourceList result;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view content = Trim(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        try {
            ResourceItem item = ParseLine(content, list.parent_path(), binaryFolder);
            const bool duplicate = std::any_of(
                result.m_items.begin(), result.m_items.end(),
                [&item](const auto& other) { return other.type == item.type && other.id == item.id; });
            if (duplicate) {
                throw ResourceListError("a resource of this type with id " + std::to_string(item.id) +
                                        " is listed already");
            }
            result.m_items.push_back(std::move(item));
        } catch (const ResourceListError& error) {
            throw ResourceListError(list.string() + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    return result;
}
