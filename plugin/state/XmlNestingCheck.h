#pragma once

#include <cstddef>

/** True when the XML text nests its elements at most maxDepth levels deep.

    The framework's XML parser, and the value tree built from its result,
    recurse once per level: a state blob or preset file nested a few hundred
    thousand levels deep would exhaust the stack of whatever thread restores
    it. This counts the levels without parsing (comments, CDATA sections,
    processing instructions and quoted attribute values are skipped), so such
    text can be refused before it reaches the parser. Text that is not
    well-formed is not judged here; the parser refuses it. */
bool isXmlNestingWithin (const char* text, std::size_t numBytes, int maxDepth = 64);

/** The same check for a state blob in the framework's binary wrapper
    (AudioProcessor::copyXmlToBinary: a magic number, the text length, the
    text). Blobs that are not in that wrapper pass: the framework refuses them. */
bool isStateBlobNestingWithin (const void* data, int sizeInBytes, int maxDepth = 64);
