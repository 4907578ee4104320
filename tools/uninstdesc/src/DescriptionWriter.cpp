#include "uninstdesc/DescriptionWriter.h"

#include "sys/WholeFile.h"
#include "uninstall/DescriptionCheck.h"
#include "uninstall/DescriptionLayout.h"
#include "uninstall/OwnPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr unsigned long long LargestSize = 99'999'999'999'999ULL;  // 14 decimal digits

std::string SizeField(unsigned long long size) {
    // Right-aligned, blank-padded: the reader skips the blanks.
    std::string digits = std::to_string(size);
    return std::string(DescriptionSizeFieldLength - digits.size(), ' ') + digits;
}

// Line numbers as a person counts them, with the line itself.
std::string NameLine(const std::vector<std::string>& lines, std::size_t index) {
    std::string text = "line " + std::to_string(index + 1);
    if (index < lines.size()) {
        text += " (\"" + lines[index] + "\")";
    }
    return text;
}

// The output must relocate when started, or it would run in place and list its own file for
// deletion at the next start; and it must be the last entry, the one a failed run keeps.
bool CheckOutput(const std::string& output, const UninstallDescriptionText& description,
                 std::string& failure) {
    if (!IsInstalledUninstallerName(MakeOwnPath(output))) {
        failure = "the output " + output + " must be named like an uninstaller (ending in \"uninstall\")";
        return false;
    }
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(output, error).lexically_normal().string();
    if (description.files.empty() || description.files.back() != absolute) {
        failure = "the output " + absolute + " must be the last file listed, so that a failed run keeps it";
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& bytes, mode_t& mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    std::optional<std::string> read = ReadWholeFile(path);
    if (!read) {
        return false;
    }
    mode = info.st_mode & 07777;
    bytes = std::move(*read);
    return true;
}

bool CarriesDescription(const std::string& bytes) {
    return bytes.size() >= DescriptionTrailerLength &&
           std::string_view(bytes).substr(bytes.size() - DescriptionTrailerLength,
                                          DescriptionMarker.size()) == DescriptionMarker;
}

bool WriteAtomically(const std::string& output, const std::string& bytes, mode_t mode, std::string& failure) {
    std::string temporary = output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        failure = "cannot create a file beside " + output + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), output.c_str()) == 0;
    if (!ok) {
        failure = "cannot write " + output + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace

std::string EncodeUninstallDescription(const UninstallDescriptionText& description,
                                       unsigned long long executableSize, std::string& failure) {
    if (executableSize > LargestSize) {
        failure = "the executable is too large for the size field";
        return {};
    }
    std::vector<std::string> lines = {description.programName, description.firstBaseFolder,
                                      description.secondBaseFolder};
    lines.insert(lines.end(), description.files.begin(), description.files.end());
    if (const std::optional<DescriptionProblem> problem = FindDescriptionProblem(lines)) {
        failure = NameLine(lines, problem->line) + ": " + problem->reason;
        return {};
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text + std::string(DescriptionMarker) + SizeField(executableSize);
}

bool WriteUninstaller(const std::string& executable, const std::string& output,
                      const UninstallDescriptionText& description, std::string& failure) {
    if (!CheckOutput(output, description, failure)) {
        return false;
    }
    std::string bytes;
    mode_t mode = 0;
    if (!ReadFile(executable, bytes, mode)) {
        failure = "cannot read " + executable + ": " + std::strerror(errno);
        return false;
    }
    if (CarriesDescription(bytes)) {
        failure = executable + " already carries an uninstall description; use the shipped uninstaller";
        return false;
    }
    const std::string appended = EncodeUninstallDescription(description, bytes.size(), failure);
    return !appended.empty() && WriteAtomically(output, bytes + appended, mode, failure);
}
