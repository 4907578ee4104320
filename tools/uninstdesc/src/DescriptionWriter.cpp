#include "uninstdesc/DescriptionWriter.h"

#include "uninstall/DescriptionLayout.h"
#include "sys/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned long long LargestSize = 99'999'999'999'999ULL;  // 14 decimal digits

bool IsStorableLine(const std::string& line) {
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string SizeField(unsigned long long size) {
    // Right-aligned, blank-padded: the reader skips the blanks.
    std::string digits = std::to_string(size);
    return std::string(DescriptionSizeFieldLength - digits.size(), ' ') + digits;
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

bool WriteAtomically(const std::string& output, const std::string& bytes, mode_t mode,
                     std::string& failure) {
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
    std::vector<const std::string*> lines = {&description.programName, &description.firstBaseFolder,
                                             &description.secondBaseFolder};
    for (const std::string& file : description.files) {
        lines.push_back(&file);
    }
    std::string text;
    for (const std::string* line : lines) {
        if (!IsStorableLine(*line)) {
            failure = "a description line holds a line break or NUL byte: " + *line;
            return {};
        }
        text += *line + "\r\n";
    }
    return text + std::string(DescriptionMarker) + SizeField(executableSize);
}

bool WriteUninstaller(const std::string& executable, const std::string& output,
                      const UninstallDescriptionText& description, std::string& failure) {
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
