#pragma once
// Reads a font's glyph positioning table (GPOS) far enough to tell whether
// the positioning a layout engine applies to text of some scripts can attach
// a mark to a ligature (lookup type 5) or to another mark (type 6).
//
// Every offset is checked against the table's size and every count is cut to
// what the rest of the table can hold; each language system, feature and
// lookup is read once, and the reads in all are bounded by the table's size.
// A damaged table reads as one that reaches nothing; a table too tangled to
// read within the bound reads as one that reaches mark attachment.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The most 16-bit words and tags the reader reads from a table of `size`
// bytes: a few for each word, whatever the table claims.
constexpr std::size_t MaxLayoutReads(std::size_t size) { return 64 + 4 * size; }

struct MarkAttachmentAnswer {
    bool reached = false;
    std::size_t reads = 0;  // 16-bit words and tags read: the work it took
};

// Walks from the features tagged one of `features` (such as "mark") that a
// language system of each script in `scripts` (such as "cyrl") names, the
// first ScriptRecord of each tag only, to the lookups they list. A lookup
// reached counts when it is of type 5 or 6, or an Extension (type 9) of
// either; a contextual lookup reached (type 7 or 8, or an Extension of one)
// can run any lookup by its index, so it counts when the LookupList holds a
// lookup of type 5 or 6 anywhere. Tags are four characters, blanks included
// ("nko ").
MarkAttachmentAnswer ReachesMarkAttachment(std::span<const std::uint8_t> gpos,
                                           std::span<const std::string_view> scripts,
                                           std::span<const std::string_view> features);
