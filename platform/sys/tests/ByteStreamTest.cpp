// Little-endian bytes written and read back, and a reader that stops at the end of its buffer.
#include "sys/ByteStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

TEST(ByteStream, WritesLowestByteFirstAndReadsItBack) {
    std::vector<std::uint8_t> out;
    AppendU16(out, 0x1234);
    AppendU32(out, 0xA1B2C3D4);
    AppendBytes(out, "ok", 2);
    out.push_back(0x7F);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 'o', 'k', 0x7F}));

    ByteReader in(out);
    EXPECT_EQ(in.U16(), 0x1234u);
    EXPECT_EQ(in.U32(), 0xA1B2C3D4u);
    const std::span<const std::uint8_t> text = in.Bytes(2);
    EXPECT_EQ(std::string(text.begin(), text.end()), "ok");
    EXPECT_EQ(in.U8(), 0x7Fu);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.Ok());

    std::vector<std::byte> bytes;
    AppendU16(bytes, 0x4D42);
    EXPECT_EQ(LittleEndianAt(std::span<const std::byte>(bytes), 0, 2), 0x4D42u);
    EXPECT_EQ(LittleEndianAt(std::span<const std::uint8_t>(out), 2, 4), 0xA1B2C3D4u);
}

TEST(ByteStream, AReadPastTheEndFailsThatReadAndEveryLaterOne) {
    const std::vector<std::uint8_t> data{1, 2, 3};
    struct Case {
        const char* what;
        void (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"U32 of three bytes", [](ByteReader& in) { in.U32(); }},
        {"Bytes of four", [](ByteReader& in) { EXPECT_TRUE(in.Bytes(4).empty()); }},
        {"a count near the size's limit", [](ByteReader& in) { in.Bytes(SIZE_MAX); }},
        {"Seek past the end", [](ByteReader& in) { EXPECT_FALSE(in.Seek(4)); }},
        {"U16 after two bytes",
         [](ByteReader& in) {
             in.U16();
             in.U16();
         }},
    };
    for (const Case& c : cases) {
        ByteReader in(data);
        c.read(in);
        EXPECT_FALSE(in.Ok()) << c.what;
        EXPECT_EQ(in.U8(), 0u) << c.what;
        EXPECT_EQ(in.Remaining(), 0u) << c.what;
        EXPECT_FALSE(in.AtEnd()) << c.what;
    }
    ByteReader in(data);
    EXPECT_TRUE(in.Seek(3));
    EXPECT_TRUE(in.AtEnd());
}

}  // namespace
