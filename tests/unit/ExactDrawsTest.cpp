#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generator/ExactDraws.h"

namespace {

// Bytes from a list, and past its end zeros that are only counted.
struct ListedBytes {
    const std::vector<std::uint8_t>& bytes;
    std::size_t used = 0;
    std::uint8_t operator()() { return used < bytes.size() ? bytes[used++] : (++used, 0); }
    bool RanOut() const { return used > bytes.size(); }
};

// Every input of three bytes, drawn with a 16-bit state (a range topped up
// to 256 and more, batches up to 255): each sequence of positions must come
// from exactly as many inputs as every other, every sequence must come, and
// the inputs that run out of bytes before the last position are left out
// (every step maps its inputs one to one, whatever the results before it,
// so the inputs that reach the end are shared out evenly too). A draw off by
// one input in any step, a remainder not thrown away, or a batch split
// unevenly makes some sequences more common than others.
TEST(ExactDraws, EveryInputOfThreeBytesGivesEachSequenceEquallyOften) {
    using Draws16 = ExactDraws<std::uint16_t, std::uint8_t>;
    static_assert(Draws16::kFullRange == 256 && Draws16::kMaxBatch == 255);
    const struct {
        const char* name;
        bool batched;  // through DrawBelowEach, else one DrawBelow per bound
        std::vector<unsigned> bounds;
    } cases[] = {
        {"1: nothing drawn", false, {1, 1}},
        {"2", false, {2, 2, 2}},
        {"3", false, {3, 3, 3}},
        {"a prime, 251", false, {251, 251}},
        {"a power of two, 64", false, {64, 64}},
        {"the largest, 256", false, {256, 256}},
        {"falling bounds", false, {7, 6, 5, 4, 3, 2, 1}},
        {"repeats, batched: 3^5 = 243 in one draw", true, {3, 3, 3, 3, 3, 3, 3}},
        {"repeats, batched: 10 x 10 ...", true, {10, 10, 10, 10}},
        {"the largest batch, 255", true, {255, 255}},
        {"falling bounds, batched: 5! = 120, then 4 x 3 x 2 x 1", true, {5, 4, 3, 2, 1, 4, 3, 2, 1}},
        {"falling bounds from the largest", true, {255, 254}},
        {"a prime and a power of two together", true, {13, 16, 13, 16}},
    };
    for (const auto& c : cases) {
        std::uint64_t sequences = 1;
        for (const unsigned n : c.bounds) sequences *= n;
        const std::vector<std::uint8_t> bounds(c.bounds.begin(), c.bounds.end());
        std::vector<std::uint32_t> inputsPerSequence(sequences);
        std::uint64_t reachedTheEnd = 0;
        std::vector<std::uint8_t> input(3);
        std::vector<std::uint8_t> positions(c.bounds.size());
        for (std::uint32_t word = 0; word < (1u << 24); ++word) {
            for (int i = 0; i < 3; ++i) input[i] = static_cast<std::uint8_t>(word >> (16 - 8 * i));
            ListedBytes bytes{input};
            Draws16 draws;
            if (c.batched) {
                draws.DrawBelowEach(bounds, positions, bytes);
            } else {
                for (std::size_t i = 0; i < c.bounds.size(); ++i)
                    positions[i] = static_cast<std::uint8_t>(draws.DrawBelow(c.bounds[i], bytes));
            }
            if (bytes.RanOut()) continue;
            std::uint64_t sequence = 0;
            for (std::size_t i = 0; i < c.bounds.size(); ++i) {
                ASSERT_LT(positions[i], c.bounds[i]) << c.name;
                sequence = sequence * c.bounds[i] + positions[i];
            }
            ++inputsPerSequence[sequence];
            ++reachedTheEnd;
        }
        const std::uint32_t each = inputsPerSequence[0];
        EXPECT_GT(each, 0u) << c.name;
        for (std::uint64_t sequence = 0; sequence < sequences; ++sequence)
            ASSERT_EQ(inputsPerSequence[sequence], each) << c.name << ": sequence " << sequence;
        // Most inputs reach the end: the test is not over a handful of them.
        EXPECT_GT(reachedTheEnd, (1u << 24) / 2) << c.name;
    }
}

// The 64-bit state of the programs on scripted bytes: where it tops up, what
// it keeps, and where it throws the remainder away, with the bytes it took.
TEST(ExactDraws, TopsUpKeepsAndTriesAgainWhereItShould) {
    using Draws64 = ExactDraws<std::uint64_t, std::uint32_t>;
    const struct {
        const char* why;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> bounds;  // one DrawBelow each
        std::vector<std::uint32_t> results;
        std::size_t used;
    } cases[] = {
        {"n = 1 takes no byte", {}, {1, 1}, {0, 0}, 0},
        {"seven bytes, big-endian, fill the range to 2^56; what a draw leaves is drawn next, topped up below",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {256, 65536, 256},
         {0x07, 0x0608, 0x0A},
         10},
        {"n = 3: 2^56 mod 3 = 1, so v = 2^56 - 1 is thrown away and seven bytes more taken",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 5},
         {3},
         {2},
         14},
        {"n = 3: v = 2^56 - 2 is kept", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, {3}, {(0xFFFFFFFFFFFFFEull) % 3}, 7},
        {"n = 2^32 - 1: 2^56 mod n = 2^24; the remainder 0 of range 2^24 is kept and topped up by four bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 9},
         {0xFFFFFFFF},
         {9},
         11},
    };
    for (const auto& c : cases) {
        ListedBytes bytes{c.bytes};
        Draws64 draws;
        std::vector<std::uint32_t> results;
        for (const std::uint32_t n : c.bounds) results.push_back(static_cast<std::uint32_t>(draws.DrawBelow(n, bytes)));
        EXPECT_EQ(results, c.results) << c.why;
        EXPECT_EQ(bytes.used, c.used) << c.why;
    }
}

}  // namespace
