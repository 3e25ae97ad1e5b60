/*
 * Tests isXmlNestingWithin, which scans XML text and compares the depth of open elements against a
 * limit, and isStateBlobNestingWithin, which runs that scan on text stored after an eight-byte
 * header of a fixed four-byte value and a four-byte length. The table of cases shows what does and
 * does not raise the depth. The blob test shows that only the declared length is scanned. Input
 * without the header, and null input, pass untouched.
 */
#include "XmlNestingCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Passes the size explicitly, so the scan reads exactly the string's bytes rather than looking for
// a terminator.
bool within (const std::string& text, int maxDepth)
{
    return isXmlNestingWithin (text.data(), text.size(), maxDepth);
}

std::string nested (int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST (XmlNestingCheck, CountsOnlyOpenElements)
{
    struct Case { const char* what; std::string text; int maxDepth; bool expected; };

    // Depth rises only at an opening tag that is not self-closing and falls at its end tag. Markup
    // inside comments, CDATA, processing instructions or quoted attribute values leaves it
    // unchanged, and text cut off inside a tag is accepted.
    const Case cases[] = {
        { "a state tree is two levels", "<ORMOVERB_1 scale_fac_id=\"1\"><PARAM id=\"size\" value=\"2\"/><Curr_Preset Curr_File=\"a\"/></ORMOVERB_1>", 2, true },
        { "siblings do not add up", "<r><a/><a></a><a/></r>", 2, true },
        { "exactly the limit", nested (64), 64, true },
        { "one past the limit", nested (65), 64, false },
        { "self-closing tags do not nest", "<r>" + std::string (1000, ' ') + "<a/><a/><a/></r>", 1, true },
        { "'>' and '/>' inside attribute values", "<r a=\"x/>\" b='>'><c/></r>", 1, true },
        { "comments, CDATA and instructions are skipped",
          "<?xml version=\"1.0\"?><!-- <a><a><a> --><r><![CDATA[<a><a><a>]]></r>", 1, true },
        { "closed levels free their depth", "<r><a></a><a></a><a><b/></a></r>", 2, true },
        { "unterminated text is not judged", "<r><a", 2, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (within (c.text, c.maxDepth), c.expected) << c.what;
}

TEST (XmlNestingCheck, StateBlobsAreCheckedInsideTheirWrapper)
{
    // Builds the header in memory order: the fixed value, then the text length, then the text and
    // a closing zero byte.
    auto blobAround = [] (const std::string& text)
    {
        std::string blob (8, '\0');
        const uint32_t magic = 0x21324356, length = (uint32_t) text.size();
        std::memcpy (blob.data(), &magic, 4);  // little-endian on x86-64, as the framework writes it
        std::memcpy (blob.data() + 4, &length, 4);
        // The text starts at offset 8, so the blob is 8 + length + 1 bytes long.
        return blob + text + '\0';
    };

    const auto deep = blobAround (nested (100));
    const auto flat = blobAround (nested (3));
    // One hundred levels exceed the limit the blob check applies, while three stay within it.
    EXPECT_FALSE (isStateBlobNestingWithin (deep.data(), (int) deep.size()));
    EXPECT_TRUE (isStateBlobNestingWithin (flat.data(), (int) flat.size()));

    // Only the declared text is looked at.
    auto cut = deep;
    // 90 bytes is exactly thirty "<a>" tags, so the scan sees only depth 30 even though the full
    // text is 100 deep.
    const uint32_t shortLength = 3 * 30;
    std::memcpy (cut.data() + 4, &shortLength, 4);
    EXPECT_TRUE (isStateBlobNestingWithin (cut.data(), (int) cut.size()));

    // Not our wrapper: left to the framework to refuse.
    EXPECT_TRUE (isStateBlobNestingWithin (nested (100).data(), 600));
    // No data at all passes as well.
    EXPECT_TRUE (isStateBlobNestingWithin (nullptr, 0));
}
