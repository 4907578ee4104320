// Formatting of the export format: the text is built as UTF-8 and written out as UTF-16LE.
#include "registry/RegFile.h"

#include "FaultCauses.h"
#include "RegistryFailure.h"
#include "Utf16.h"
#include "sys/ByteStream.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

using namespace registry;

namespace {

// Turns a RegFileContent into export bytes and puts them into a file. FormatRegFile writes a
// bracketed section per key and an entry per value with plain "\n" line ends, while DataForm picks
// the shape of each value's data. Only the finished text is widened to CR LF and converted, so the
// helpers need not think about either. WriteRegFile formats everything in memory before it creates
// a file, and a failed open, write, sync, close or rename leaves through FailWriting for Guarded
// to return as a code.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
// The platform keeps hex lines within 80 columns, continuing them with "\" and two blanks.
constexpr std::size_t kHexLineLimit = 77;

// The error number comes in as an argument because building the message could change errno.
// Numbers outside the two named groups, such as ENOSPC, become ERROR_REGISTRY_IO_FAILED.
[[noreturn]] void FailWriting(const std::string& file, int error) {
    DWORD code = error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED
                 : error == ENOENT || error == ENOTDIR               ? ERROR_PATH_NOT_FOUND
                                                                     : ERROR_REGISTRY_IO_FAILED;
    Fail(code, "Cannot write the file " + file + ": " + CauseOfError(error) + ".");
}

void WriteAll(int fd, const std::string& bytes, const std::string& file) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno != EINTR) {
            FailWriting(file, errno);
        }
        // write may take only part of the bytes, so the next round starts behind them. An
        // interrupted call returned -1, adds nothing here and is repeated with the same range.
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Only these two characters are escaped: C:\a becomes "C:\\a".
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A REG_SZ that reads back unchanged from the quoted form: one final NUL, no other, no line break.
bool FitsQuotedForm(const RegFileValue& value) {
    const std::vector<std::uint8_t>& data = value.data;
    if (value.type != REG_SZ || data.empty() || data.back() != 0) {
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size() - 1);
    // The explicit length 3 is needed because the set begins with a NUL; without it the view would
    // be empty and nothing would be found.
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos && IsValidUtf8(text);
}

std::string HexForm(const RegFileValue& value, std::size_t column) {
    std::vector<std::uint8_t> bytes = value.data;
    // String types are held as UTF-8 but listed as UTF-16LE, so the stored bytes 41 00 come out as
    // 41,00,00,00. Other types are listed byte for byte.
    if (IsStringType(value.type)) {
        bytes = Utf8ToUtf16Le(
            std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
    }
    char prefix[24];
    if (value.type == REG_BINARY) {
        std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    }
    std::string out = prefix;
    column += out.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
        out += byte;
        column += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++column;
            // Tested after each comma, so a byte starts at column 76 at the latest: two digits,
            // the comma and the backslash then end at 80. A full continuation line holds 25 bytes,
            // as 2 + 25 * 3 = 77. The last byte has no comma and so never leaves a dangling
            // continuation.
            if (column >= kHexLineLimit) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

std::string DataForm(const RegFileValue& value, std::size_t column) {
    if (value.remove) {
        return "-";
    }
    if (FitsQuotedForm(value)) {
        return Quoted(
            std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
    }
    // A REG_DWORD of any other length falls through to the hex form, which keeps its bytes as they
    // are. The four bytes 01 00 00 00 give dword:00000001.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x",
                      unsigned{LittleEndianAt(std::span<const std::uint8_t>(value.data), 0, 4)});
        return text;
    }
    return HexForm(value, column);
}

std::string ValueLine(const RegFileValue& value) {
    std::string line = value.name.empty() ? "@" : Quoted(value.name);
    line += '=';
    // The length so far is handed on so that HexForm counts its columns from the start of the
    // line, name included.
    return line + DataForm(value, line.size());
}

}  // namespace

std::string FormatRegFile(const RegFileContent& content) {
    std::string text = std::string(kHeader) + "\n\n";
    for (const RegFileKey& key : content.keys) {
        text += (key.remove ? "[-" : "[") + key.path + "]\n";
        for (const RegFileValue& value : key.values) {
            text += ValueLine(value) + "\n";
        }
        text += "\n";
    }
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    std::vector<std::uint8_t> utf16 = Utf8ToUtf16Le(crlf);
    std::string bytes = "\xFF\xFE";
    bytes.append(utf16.begin(), utf16.end());
    return bytes;
}

LONG WriteRegFile(const std::string& file, const RegFileContent& content) {
    return Guarded([&] {
        std::string bytes = FormatRegFile(content);
        // Written beside the target and renamed over it, so a failed export leaves the old file whole.
        std::string temporary = file + ".tmp" + std::to_string(::getpid());
        // O_EXCL refuses a temporary file that already exists. That failure comes before the try
        // block, so the existing file is not unlinked.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            FailWriting(file, errno);
        }
        try {
            WriteAll(fd, bytes, file);
            // Synced before the rename, so that the target's name does not come to stand for data
            // that has yet to reach the disk.
            if (::fsync(fd) != 0) {
                FailWriting(file, errno);
            }
            // fd becomes -1 before the result of close is known, so the handler below does not
            // close the same number twice if close fails.
            if (::close(std::exchange(fd, -1)) != 0) {
                FailWriting(file, errno);
            }
            if (::rename(temporary.c_str(), file.c_str()) != 0) {
                FailWriting(file, errno);
            }
        } catch (...) {
            if (fd >= 0) {
                ::close(fd);
            }
            ::unlink(temporary.c_str());
            throw;
        }
        return LONG{ERROR_SUCCESS};
    });
}
