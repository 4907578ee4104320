#pragma once
// Little-endian integers in byte buffers: appended by the writers of the tree's binary formats
// (bitmaps, type libraries, saved control state) and read back with every read checked against
// the end of the buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#pragma GCC visibility push(default)

// Appends the low `bytes` bytes of `value`, lowest first. Byte is std::uint8_t or std::byte.
template <class Byte>
void AppendLittleEndian(std::vector<Byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<Byte>((value >> (8 * i)) & 0xFF));
    }
}
template <class Byte>
void AppendU16(std::vector<Byte>& out, std::uint32_t value) {
    AppendLittleEndian(out, value, 2);
}
template <class Byte>
void AppendU32(std::vector<Byte>& out, std::uint32_t value) {
    AppendLittleEndian(out, value, 4);
}

template <class Byte>
void AppendBytes(std::vector<Byte>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const Byte*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// The little-endian value of the `bytes` (at most 4) bytes at `offset`, for readers that reach
// into a buffer at offsets they have checked against its size. Byte is std::uint8_t or std::byte.
template <class Byte>
std::uint32_t LittleEndianAt(std::span<const Byte> data, std::size_t offset, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes; i-- > 0;) {
        value = (value << 8) | static_cast<std::uint32_t>(data[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Reads forward through a buffer. A read past the end fails the reader: it and every later read
// give 0 (or nothing), and Ok() turns false, so a caller checks once after a run of reads.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_pos == m_data.size(); }
    std::size_t Remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
    void Fail() { m_ok = false; }

    // Whether `count` more bytes are there; when not, the reader fails.
    bool Has(std::size_t count);
    // Moves to `offset` from the start; an offset past the end fails the reader.
    bool Seek(std::size_t offset);

    std::uint32_t U8() { return Read(1); }
    std::uint32_t U16() { return Read(2); }
    std::uint32_t U32() { return Read(4); }
    // The next `count` bytes; empty, and the reader failed, when fewer are left.
    std::span<const std::uint8_t> Bytes(std::size_t count);

private:
    std::uint32_t Read(int count);

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

#pragma GCC visibility pop
