#include "sys/ByteStream.h"

bool ByteReader::Has(std::size_t count) {
    m_ok = m_ok && count <= m_data.size() - m_pos;
    return m_ok;
}

bool ByteReader::Seek(std::size_t offset) {
    m_ok = m_ok && offset <= m_data.size();
    if (m_ok) {
        m_pos = offset;
    }
    return m_ok;
}

std::uint32_t ByteReader::Read(int count) {
    if (!Has(static_cast<std::size_t>(count))) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value |= static_cast<std::uint32_t>(m_data[m_pos++]) << (8 * i);
    }
    return value;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Has(count)) {
        return {};
    }
    const std::span<const std::uint8_t> bytes = m_data.subspan(m_pos, count);
    m_pos += count;
    return bytes;
}
