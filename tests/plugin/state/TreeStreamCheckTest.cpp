/*
 * Tests isReadableValueTreeStream, which decides whether a byte block can be read as a serialised
 * juce::ValueTree within a nesting limit. Streams the framework writes pass, with or without
 * trailing bytes, and every truncation of them fails. Streams built by hand are then used to show
 * that counts and sizes larger than the remaining bytes, malformed compressed integers, empty
 * names and types, and nesting past the limit are refused. The Stream helper writes those layouts
 * with the same primitives the framework's writer uses.
 */
#include "TreeStreamCheck.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
    // Uses the framework's own writer, so the result is the reference encoding the check must
    // accept.
    juce::MemoryBlock streamOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Every test but LimitsTheNesting uses the default limit of 64.
    bool check (const juce::MemoryBlock& block, int maxDepth = 64)
    {
        return isReadableValueTreeStream (block.getData(), block.getSize(), maxDepth);
    }

    /** Hand-made streams in the framework's encoding. */
    struct Stream
    {
        // writeString writes the text followed by a zero byte, which is why the raw "pref" without
        // that byte counts as unterminated.
        Stream& text (const char* t)                  { out.writeString (t); return *this; }
        // writeCompressedInt writes a byte count, then that many bytes of the value, so a first
        // byte of 5 claims more bytes than an int holds.
        Stream& number (int n)                        { out.writeCompressedInt (n); return *this; }
        // Used for type bytes and content that have no helper, and for deliberately malformed
        // encodings.
        Stream& raw (std::initializer_list<int> b)    { for (auto v : b) out.writeByte ((char) v); return *this; }
        juce::MemoryBlock block() const               { return out.getMemoryBlock(); }

        juce::MemoryOutputStream out;
    };

    // The largest int: as a count or size it far exceeds the few bytes of any stream here.
    constexpr int huge = 0x7fffffff;

    // One tree holding a double, ints of both widths, both booleans, texts including an empty one,
    // binary data, an array nesting an array and a void, and nested child trees, so the check
    // meets each kind of value the framework writes.
    juce::ValueTree everyKindOfValue()
    {
        juce::ValueTree root ("preferences");
        juce::ValueTree state ("ORMOVERB_1");
        state.setProperty ("scale_fac_id", 1.25, nullptr);
        state.setProperty ("int", 42, nullptr);
        state.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
        state.setProperty ("yes", true, nullptr);
        state.setProperty ("no", false, nullptr);
        state.setProperty ("text", "a text with spaces", nullptr);
        state.setProperty ("empty", juce::String(), nullptr);
        state.setProperty ("binary", juce::MemoryBlock ("\x01\x00\x02", 3), nullptr);

        juce::Array<juce::var> inner { 1, "two" };
        state.setProperty ("array", juce::Array<juce::var> { 3.5, juce::var (inner), juce::var() }, nullptr);

        juce::ValueTree param ("PARAM");
        param.setProperty ("id", "dryWet", nullptr);
        param.setProperty ("value", 50.0, nullptr);
        state.appendChild (param, nullptr);
        state.appendChild (juce::ValueTree ("Curr_Preset"), nullptr);
        root.appendChild (state, nullptr);
        return root;
    }
}

TEST (TreeStreamCheck, AcceptsWhatTheFrameworkWrites)
{
    // The bare root with no properties or children, and the full tree.
    for (const auto& tree : { juce::ValueTree ("preferences"), everyKindOfValue() })
    {
        const auto block = streamOf (tree);
        EXPECT_TRUE (check (block));
        // Reading the stream back to an equivalent tree confirms the block is a real stream, so
        // the check is shown accepting real data.
        EXPECT_TRUE (juce::ValueTree::readFromData (block.getData(), block.getSize()).isEquivalentTo (tree));

        // Bytes after the root's end are not looked at, so appending three stray bytes must not
        // cause a refusal.
        auto withTrailingBytes = block;
        withTrailingBytes.append ("xyz", 3);
        EXPECT_TRUE (check (withTrailingBytes));
    }
}

TEST (TreeStreamCheck, RefusesEveryTruncation)
{
    const auto block = streamOf (everyKindOfValue());

    // Every proper prefix fails, from the empty one up to one byte short; the streamed size names
    // the failing length.
    for (size_t size = 0; size < block.getSize(); ++size)
        EXPECT_FALSE (isReadableValueTreeStream (block.getData(), size, 64)) << size;

    // No data and zero size is refused.
    EXPECT_FALSE (isReadableValueTreeStream (nullptr, 0, 64));
}

TEST (TreeStreamCheck, RefusesCountsTheBytesCannotHold)
{
    // Each of these would make the framework's reader reserve gigabytes, loop
    // two billion times, or read past the data.
    struct Case { const char* what; juce::MemoryBlock data; };
    // Each layout is a type name, a property count, each property as a name then a compressed
    // size, a type byte and content, then a child count; each case makes one count or size lie or
    // one name empty.
    const Case cases[] = {
        { "2^31 - 1 children",         Stream().text ("preferences").number (0).number (huge).block() },
        { "2^31 - 1 properties",       Stream().text ("preferences").number (huge).number (0).block() },
        { "negative property count",   Stream().text ("preferences").number (-1).number (0).block() },
        { "negative child count",      Stream().text ("preferences").number (0).number (-1).block() },
        { "compressed int of 5 bytes", Stream().text ("preferences").raw ({ 5, 1, 0, 0, 0, 0 }).number (0).block() },
        { "binary of 2 GB",            Stream().text ("preferences").number (1).text ("b").number (huge).raw ({ 8 }).number (0).block() },
        { "array of 2^31 - 1 items",   Stream().text ("preferences").number (1).text ("a").number (6).raw ({ 7 }).number (huge).number (0).block() },
        { "string past the end",       Stream().text ("preferences").number (1).text ("s").number (9).raw ({ 5, 'a', 'b' }).number (0).block() },
        { "property without a name",   Stream().text ("preferences").number (1).text ("").number (0).number (0).block() },
        { "unterminated type",         Stream().raw ({ 'p', 'r', 'e', 'f' }).block() },
        { "empty type",                Stream().text ("").number (0).number (0).block() },
        { "child with empty type",     Stream().text ("preferences").number (0).number (1).text ("").number (0).number (0).block() },
    };

    // The case's name is printed with any failure.
    for (const auto& c : cases)
        EXPECT_FALSE (check (c.data)) << c.what;

    // The same layouts with honest counts pass.
    EXPECT_TRUE (check (Stream().text ("preferences").number (0).number (1).text ("c").number (0).number (0).block()));
    // The size 4 covers the type byte and three content bytes, all of which are present.
    EXPECT_TRUE (check (Stream().text ("preferences").number (1).text ("b").number (4).raw ({ 8, 1, 2, 3 }).number (0).block()));
}

TEST (TreeStreamCheck, LimitsTheNesting)
{
    juce::ValueTree root ("a");
    root.appendChild (juce::ValueTree ("b"), nullptr);
    root.getChild (0).appendChild (juce::ValueTree ("c"), nullptr);   // depth 2
    const auto block = streamOf (root);

    // The root counts as depth 0, so its grandchild "c" is depth 2: a limit of 2 lets it through,
    // and a limit of 1 does not.
    EXPECT_TRUE (check (block, 2));
    EXPECT_FALSE (check (block, 1));

    // Arrays count towards the same limit.
    juce::ValueTree withArray ("a");
    // An array inside an array in a root property: the outer array is one level and the inner one
    // a second, reaching depth 2 as the grandchild did.
    withArray.setProperty ("x", juce::Array<juce::var> { juce::var (juce::Array<juce::var> { 1 }) }, nullptr);
    EXPECT_TRUE (check (streamOf (withArray), 2));
    EXPECT_FALSE (check (streamOf (withArray), 1));
}
