/*
 * Measures how deeply the elements of XML text nest, with a plain scan and no parsing, so that a
 * state blob nested too deeply is refused before the XML parser recurses into it.
 * isXmlNestingWithin scans raw text. isStateBlobNestingWithin finds that text inside a binary
 * state blob and hands it on.
 */
#include "XmlNestingCheck.h"

#include <cstdint>
#include <cstring>

namespace
{
/** Index just past the first occurrence of terminator at or after i, or n. */
std::size_t skipPast (const char* text, std::size_t i, std::size_t n, const char* terminator)
{
    const auto length = std::strlen (terminator);

    for (; i + length <= n; ++i)
        if (std::memcmp (text + i, terminator, length) == 0)
            return i + length;

    return n;
}

bool startsWith (const char* text, std::size_t i, std::size_t n, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return i + length <= n && std::memcmp (text + i, prefix, length) == 0;
}

uint32_t readLittleEndian32 (const unsigned char* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}
} // namespace

bool isXmlNestingWithin (const char* text, std::size_t n, int maxDepth)
{
    int depth = 0;
    std::size_t i = 0;

    while (i < n)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        // Comments, CDATA sections, processing instructions and declarations are skipped whole and
        // never change the depth.
        if (startsWith (text, i, n, "<!--"))        { i = skipPast (text, i + 4, n, "-->"); continue; }
        if (startsWith (text, i, n, "<![CDATA["))   { i = skipPast (text, i + 9, n, "]]>"); continue; }
        if (startsWith (text, i, n, "<?"))          { i = skipPast (text, i + 2, n, "?>"); continue; }
        if (startsWith (text, i, n, "<!"))          { i = skipPast (text, i + 2, n, ">"); continue; }

        if (startsWith (text, i, n, "</"))
        {
            --depth;
            i = skipPast (text, i + 2, n, ">");
            continue;
        }

        // An opening tag: find its end outside quoted attribute values.
        char quote = 0;
        bool selfClosing = false;
        ++i;

        for (; i < n; ++i)
        {
            const char c = text[i];

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                selfClosing = text[i - 1] == '/';
                ++i;
                break;
            }
        }

        // Only tags that do not end in "/>" open a level. For "<a><b/></a>" the depth reaches one
        // at <a>, stays there for <b/> and drops back at </a>.
        if (! selfClosing && ++depth > maxDepth)
            return false;
    }

    return true;
}

bool isStateBlobNestingWithin (const void* data, int sizeInBytes, int maxDepth)
{
    constexpr uint32_t magicXmlNumber = 0x21324356;

    // Anything that is not recognisably an XML blob passes here, which leaves the real parser to
    // refuse it.
    if (data == nullptr || sizeInBytes <= 8)
        return true;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (readLittleEndian32 (bytes) != magicXmlNumber)
        return true;

    const auto declaredLength = (int32_t) readLittleEndian32 (bytes + 4);

    if (declaredLength <= 0)
        return true;

    // The declared length is clamped to the bytes after the eight-byte header, so a declared 500
    // in a 100-byte blob scans 92 bytes.
    const auto length = (std::size_t) (declaredLength < sizeInBytes - 8 ? declaredLength : sizeInBytes - 8);
    return isXmlNestingWithin (reinterpret_cast<const char*> (bytes + 8), length, maxDepth);
}
