#pragma once
// Decodes a type library image. Every read is checked against the end of the image, every count
// against the bytes that remain, every string index against the table; after the first failure
// all reads fail and Read gives nullopt, so a damaged image is never read past.
#include "com/TypeLibData.h"
#include "sys/ByteStream.h"

class TypeLibReader {
public:
    explicit TypeLibReader(std::span<const std::uint8_t> image) : m_in(image) {}
    std::optional<TypeLibData> Read();

private:
    std::uint32_t U16() { return m_in.U16(); }
    std::uint32_t U32() { return m_in.U32(); }
    GUID Guid();
    // `n` records of at least `recordSize` bytes each, if the rest of the image can hold them.
    std::uint32_t Fits(std::uint32_t n, std::size_t recordSize);
    std::uint32_t Count(std::size_t recordSize) { return Fits(U32(), recordSize); }

    bool Header(TypeLibData& lib);
    std::string String();
    TypeDesc Type();
    MemberDesc Member();
    TypeInfoData Info();

    ByteReader m_in;
    std::vector<std::string> m_strings;
};
