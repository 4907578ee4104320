/*
 * Converts text between UTF-8 and little-endian UTF-16 one code point at a time, and counts code
 * points. Both readers of UTF-8 share one strict decoder, which moves the caller's position
 * forward on every call, so their loops end on any input. A malformed byte becomes a replacement
 * character in the conversion but ends the count without a result. The way back from UTF-16 joins
 * surrogate pairs itself and refuses the whole input at the first bad unit.
 */
#include "Utf16.h"

#include "sys/ByteStream.h"

namespace registry {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `pos`, advancing `pos`; kInvalid for a malformed sequence (one byte used).
constexpr char32_t kInvalid = 0xFFFFFFFF;

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kInvalid;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, so the code starts at
    // 2, then grows to 0x82 and 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Only the lead is skipped, so a good character after it survives: C3 41 gives one
            // invalid result, then "A".
            ++pos;
            return kInvalid;
        }
        code = code << 6 | (byte(pos + i) & 0x3F);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), surrogates and
    // codes past the Unicode range.
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += length;
    return code;
}

void AppendUnit(std::vector<std::uint8_t>& out, char32_t unit) {
    AppendU16(out, static_cast<std::uint32_t>(unit));
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::vector<std::uint8_t> out;
    // Two bytes of output for each byte of input is the most any sequence needs.
    out.reserve(text.size() * 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = DecodeUtf8(text, pos);
        if (code == kInvalid) {
            code = kReplacement;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which becomes the pair D83D DE00.
            code -= 0x10000;
            AppendUnit(out, 0xD800 + (code >> 10));
            AppendUnit(out, 0xDC00 + (code & 0x3FF));
        } else {
            AppendUnit(out, code);
        }
    }
    return out;
}

bool Utf16LeToUtf8(const std::uint8_t* data, std::size_t size, std::string* text) {
    if (size % 2 != 0) {
        return false;
    }
    // An odd size returns before `text` is touched; a bad surrogate leaves it holding the part
    // decoded so far.
    text->clear();
    const std::span<const std::uint8_t> bytes(data, size);
    auto unitAt = [&](std::size_t i) { return static_cast<char32_t>(LittleEndianAt(bytes, i, 2)); };
    for (std::size_t i = 0; i < size; i += 2) {
        char32_t unit = unitAt(i);
        // Pairs are consumed whole below, so a low surrogate met here has no high one before it.
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 >= size || unitAt(i + 2) < 0xDC00 || unitAt(i + 2) > 0xDFFF) {
                return false;
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(*text, unit);
    }
    return true;
}

std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t pos = 0;
    std::size_t length = 0;
    while (pos < text.size()) {
        if (DecodeUtf8(text, pos) == kInvalid) {
            return std::nullopt;
        }
        ++length;
    }
    return length;
}

}  // namespace registry
