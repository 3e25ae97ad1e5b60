/*
 * Walks a value tree stream byte by byte, without allocating, to decide whether the framework's
 * reader can load it in time and memory bounded by its size. Walker keeps a cursor and a count of
 * bytes left, and every advance goes through skip, which refuses to pass the end. tree reads a
 * type name, a property count, each property's name and value, then a child count, and recurses
 * into each child one level deeper. Arrays inside values also go one level deeper, so children and
 * arrays share one depth limit.
 */
#include "TreeStreamCheck.h"

#include <cstdint>
#include <cstring>

namespace
{
    // Type markers of the framework's var stream format.
    enum : std::uint8_t
    {
        markerInt = 1, markerBoolTrue = 2, markerBoolFalse = 3, markerDouble = 4,
        markerString = 5, markerInt64 = 6, markerArray = 7, markerBinary = 8
    };

    class Walker
    {
    public:
        Walker (const std::uint8_t* bytes, std::size_t size, int depthLimit) noexcept
            : data (bytes), left (size), maxDepth (depthLimit) {}

        // Fails on a depth over the limit, an empty type or property name, or any count or length
        // that runs past the bytes left.
        bool tree (int depth)
        {
            bool empty = true;

            if (depth > maxDepth || ! string (empty) || empty)
                return false;

            int numProperties = 0;

            if (! count (numProperties))
                return false;

            for (int i = 0; i < numProperties; ++i)
                if (! string (empty) || empty || ! value (depth))
                    return false;

            int numChildren = 0;

            if (! count (numChildren))
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }

    private:
        // Every move of the cursor passes here, so data never runs past the end and left never
        // wraps below zero.
        bool skip (std::size_t n) noexcept
        {
            if (n > left)
                return false;

            data += n;
            left -= n;
            return true;
        }

        bool byte (std::uint8_t& b) noexcept
        {
            if (left == 0)
                return false;

            b = *data;
            return skip (1);
        }

        // A zero-terminated UTF-8 text; the terminator must be there.
        bool string (bool& empty) noexcept
        {
            const auto* end = static_cast<const std::uint8_t*> (std::memchr (data, 0, left));

            if (end == nullptr)
                return false;

            // The terminator is consumed too: "ab" followed by a zero byte moves the cursor three
            // bytes and sets empty to false.
            empty = (end == data);
            return skip ((std::size_t) (end - data) + 1);
        }

        // The framework's compressed int: a size byte (sign in bit 7) and up to
        // four little-endian bytes.
        bool compressedInt (std::int64_t& result) noexcept
        {
            std::uint8_t sizeByte = 0;

            if (! byte (sizeByte))
                return false;

            const int numBytes = sizeByte & 0x7f;

            // More than four bytes would not fit the 32-bit magnitude. For example, 0x82 0x10 0x01
            // gives two bytes, magnitude 0x0110 = 272, and the sign bit makes the result -272.
            if (numBytes > 4 || (std::size_t) numBytes > left)
                return false;

            std::uint32_t magnitude = 0;

            for (int i = 0; i < numBytes; ++i)
                magnitude |= (std::uint32_t) data[i] << (8 * i);

            skip ((std::size_t) numBytes);
            result = (sizeByte & 0x80) != 0 ? -(std::int64_t) magnitude : (std::int64_t) magnitude;
            return true;
        }

        // A count of items that each take at least one byte: it can never
        // exceed the bytes that are left.
        bool count (int& n) noexcept
        {
            std::int64_t value = 0;

            if (! compressedInt (value) || value < 0 || (std::uint64_t) value > left)
                return false;

            n = (int) value;
            return true;
        }

        // A value is a length that covers the marker byte and the payload, then the marker. A
        // length larger than the bytes left fails before anything else is read.
        bool value (int depth)
        {
            std::int64_t numBytes = 0;

            if (! compressedInt (numBytes) || numBytes < 0 || (std::uint64_t) numBytes > left)
                return false;

            if (numBytes == 0)
                return true; // a void value

            std::uint8_t marker = 0;
            // This read cannot fail, because numBytes here is at least one and no more than left.
            byte (marker);
            const auto payload = (std::size_t) numBytes - 1;

            switch (marker)
            {
                case markerInt:       return skip (4);
                case markerInt64:     return skip (8);
                case markerDouble:    return skip (8);
                case markerBoolTrue:
                case markerBoolFalse: return true;

                case markerArray:
                {
                    int numElements = 0;

                    // Each nested array counts as one more level toward maxDepth, just as a child
                    // tree does.
                    if (depth + 1 > maxDepth || ! count (numElements))
                        return false;

                    for (int i = 0; i < numElements; ++i)
                        if (! value (depth + 1))
                            return false;

                    return true;
                }

                case markerString:
                case markerBinary:
                // Strings, binary blocks and unknown markers are skipped by the declared length
                // minus the marker byte.
                default:              return skip (payload);
            }
        }

        const std::uint8_t* data;
        std::size_t left;
        const int maxDepth;
    };
}

bool isReadableValueTreeStream (const void* data, std::size_t numBytes, int maxDepth)
{
    if (data == nullptr)
        return false;

    // The root is at depth zero, so a descendant at depth maxDepth still passes and one level
    // deeper fails.
    Walker walker (static_cast<const std::uint8_t*> (data), numBytes, maxDepth);
    return walker.tree (0);
}
