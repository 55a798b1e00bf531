#pragma once

#include <cstdint>

namespace editorui
{

/** The display's only source of variety: a fixed integer hash (lowbias32) of a key,
    mapped to [0, 1]. The display draws no random numbers, so two displays at the
    same clock and settings draw the same picture. */
inline float hash01 (std::uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return (float) ((float) (x & 0xFFFFFFu) / 16777215.0);
}

/** Element i of a decorative layer, with a salt fixed per quantity. */
inline float hashOf (std::uint32_t base, std::uint32_t index, std::uint32_t salt) noexcept
{
    return hash01 (base + index * 0x2C9277B5u + salt);
}

} // namespace editorui
