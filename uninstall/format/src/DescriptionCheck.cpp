#include "uninstall/DescriptionCheck.h"

#include <algorithm>

namespace {

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::optional<std::string> BaseProblem(const std::string& base) {
    if (base.empty()) {
        return std::nullopt;  // names no folder; the folder pass then stops at the other base
    }
    if (!IsSoundAbsolutePath(base, PathKind::Folder)) {
        return "a base folder must be a full path without empty, \".\" or \"..\" parts";
    }
    if (base == "/") {
        return "the root folder cannot be a base folder";
    }
    return std::nullopt;
}

std::optional<std::string> FileProblem(const std::string& file) {
    // An empty line names nothing and counts as removed.
    if (file.empty() || (IsSoundAbsolutePath(file, EntryKind(file)) && file != "/")) {
        return std::nullopt;
    }
    return file == "/" ? "the root folder cannot be removed"
                       : "a file must be a full path without empty, \".\" or \"..\" parts";
}

}  // namespace

bool IsSoundAbsolutePath(std::string_view path, PathKind kind) {
    const bool folder = kind == PathKind::Folder;
    if (path.empty() || path.front() != '/') {
        return false;
    }
    if (path == "/") {
        return folder;
    }
    std::string_view rest = path.substr(1);
    if (folder && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    for (;;) {
        const std::string_view::size_type slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(slash + 1);
    }
}

std::optional<DescriptionProblem> FindDescriptionProblem(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::any_of(lines[i].begin(), lines[i].end(), IsControlByte)) {
            return DescriptionProblem{i, "the line holds control bytes, not text"};
        }
        const std::optional<std::string> problem = i == 0                       ? std::nullopt
                                                   : i < DescriptionHeaderLines ? BaseProblem(lines[i])
                                                                                : FileProblem(lines[i]);
        if (problem) {
            return DescriptionProblem{i, *problem};
        }
    }
    if (lines.size() < DescriptionHeaderLines) {
        return DescriptionProblem{lines.size(), "the program name and both base folders are needed"};
    }
    return std::nullopt;
}
