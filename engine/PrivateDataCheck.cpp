#include "engine/PrivateDataCheck.h"

#include <cstdint>
#include <cstring>

namespace
{
    // The framework writes a handful of levels; anything near this is damage, and a
    // reader that recursed once per level could run out of stack on a few bytes each.
    constexpr int maxDepth = 32;

    /** Walks the framework's binary value-tree layout without building anything. */
    struct Walker
    {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t pos = 0;

        std::size_t remaining() const noexcept { return size - pos; }

        bool readByte (std::uint8_t& b) noexcept
        {
            if (pos >= size)
                return false;

            b = data[pos++];
            return true;
        }

        /** A count stored as a size byte (top bit: negative) and up to four bytes. */
        bool readCompressedInt (std::int64_t& value) noexcept
        {
            std::uint8_t sizeByte = 0;

            if (! readByte (sizeByte))
                return false;

            const auto numBytes = sizeByte & 0x7f;

            if (numBytes > 4 || (std::size_t) numBytes > remaining())
                return false;

            std::uint32_t v = 0;
            for (int i = 0; i < numBytes; ++i)
                v |= (std::uint32_t) data[pos++] << (8 * i);

            value = (sizeByte & 0x80) != 0 ? -(std::int64_t) v : (std::int64_t) v;
            return true;
        }

        /** A count of things each at least one byte long that must still follow. */
        bool readCount (std::int64_t& count) noexcept
        {
            return readCompressedInt (count) && count >= 0 && (std::uint64_t) count <= remaining();
        }

        bool skipString() noexcept
        {
            const auto* end = std::memchr (data + pos, 0, remaining());

            if (end == nullptr)
                return false;

            pos = (std::size_t) (static_cast<const std::uint8_t*> (end) - data) + 1;
            return true;
        }

        bool skip (std::size_t n) noexcept
        {
            if (n > remaining())
                return false;

            pos += n;
            return true;
        }

        /** One property value, consumed exactly as the framework's reader consumes it,
            so every count checked here is the count the framework will read. */
        bool var (int depth) noexcept
        {
            std::int64_t numBytes = 0;

            if (depth > maxDepth || ! readCompressedInt (numBytes))
                return false;

            if (numBytes <= 0)
                return true;

            if ((std::uint64_t) numBytes > remaining())
                return false;

            std::uint8_t type = 0;
            readByte (type);

            enum Marker : std::uint8_t { intValue = 1, boolTrue, boolFalse, doubleValue, stringValue, int64Value, arrayValue, binaryValue };

            switch (type)
            {
                case intValue:    return skip (4);
                case boolTrue:
                case boolFalse:   return true;
                case doubleValue:
                case int64Value:  return skip (8);
                case arrayValue:
                {
                    std::int64_t elements = 0;

                    if (! readCount (elements))
                        return false;

                    for (std::int64_t i = 0; i < elements; ++i)
                        if (! var (depth + 1))
                            return false;

                    return true;
                }
                case stringValue:
                case binaryValue:
                default:          return skip ((std::size_t) numBytes - 1);
            }
        }

        bool tree (int depth) noexcept
        {
            if (depth > maxDepth || ! skipString())
                return false;

            std::int64_t numProperties = 0;

            if (! readCount (numProperties))
                return false;

            for (std::int64_t i = 0; i < numProperties; ++i)
                if (! skipString() || ! var (depth + 1))
                    return false;

            std::int64_t numChildren = 0;

            if (! readCount (numChildren))
                return false;

            for (std::int64_t i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }
    };
}

bool isSafePrivateStateData (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return false;

    Walker walker { static_cast<const std::uint8_t*> (data), size };
    return walker.tree (0);
}
