#pragma once
// Decodes a type library image. Every read is checked against the end of the image, every count
// against the bytes that remain, every string index against the table; after the first failure
// all reads fail and Read gives nullopt, so a damaged image is never read past.
#include "com/TypeLibData.h"

class TypeLibReader {
public:
    explicit TypeLibReader(std::span<const std::uint8_t> image) : m_image(image) {}
    std::optional<TypeLibData> Read();

private:
    bool Seek(std::uint32_t offset);
    bool Has(std::size_t size);
    std::uint32_t Bytes(int count);
    std::uint32_t U16() { return Bytes(2); }
    std::uint32_t U32() { return Bytes(4); }
    GUID Guid();
    // `n` records of at least `recordSize` bytes each, if the rest of the image can hold them.
    std::uint32_t Fits(std::uint32_t n, std::size_t recordSize);
    std::uint32_t Count(std::size_t recordSize) { return Fits(U32(), recordSize); }

    bool Header(TypeLibData& lib);
    std::string String();
    TypeDesc Type();
    MemberDesc Member();
    TypeInfoData Info();

    std::span<const std::uint8_t> m_image;
    std::size_t m_pos = 0;
    bool m_ok = true;
    std::vector<std::string> m_strings;
};
