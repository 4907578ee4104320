#pragma once
// Whether description lines are safe to act on. The uninstaller deletes every listed path and
// removes folders up to the base folders, so a description is taken only when each of its paths
// names one place, whatever folder the program was started in: absolute, with no empty, "." or
// ".." part, and no base that is the root folder. Every line must be text: a line of control
// bytes means the size field pointed into the executable. `uninstdesc` refuses the same lines
// when it writes them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t DescriptionHeaderLines = 3;  // name and the two base folders

struct DescriptionProblem {
    std::size_t line;    // from 0, as the lines are numbered
    std::string reason;  // for a message that names the line
};

// A file line ending in "/" names a folder the install created: the file pass leaves it, and the
// folder pass removes it once it is empty, under a base folder or not.
inline bool IsFolderEntry(std::string_view entry) {
    return !entry.empty() && entry.back() == '/';
}

// What a path names: a folder's may end in one "/" and may be the root folder.
enum class PathKind { File, Folder };

// The kind of a file line: a folder when it ends in "/".
inline PathKind EntryKind(std::string_view entry) {
    return IsFolderEntry(entry) ? PathKind::Folder : PathKind::File;
}

// An absolute path with no empty, "." or ".." part; one trailing "/" only for a folder.
bool IsSoundAbsolutePath(std::string_view path, PathKind kind);

// The first line that makes the description unsafe, or nothing for a sound one. Fewer than
// three lines is a problem too (of the line that is missing).
std::optional<DescriptionProblem> FindDescriptionProblem(const std::vector<std::string>& lines);
