#include "uninstall/FileExists.h"

#include "sys/Files.h"

#include <algorithm>
#include <cctype>

bool FileExists(const std::string& path) {
    const bool blank = std::all_of(path.begin(), path.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    if (blank) {
        return false;
    }
    WIN32_FIND_DATA data;
    HANDLE const find = FindFirstFile(path, &data);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    return true;
}
