#pragma once
// Decodes an uncompressed BMP file into 0xFFRRGGBB pixels, top row first. Every field is
// checked against the data before it is used.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct DecodedBmp {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

std::optional<DecodedBmp> DecodeBmp(std::span<const std::byte> data);
