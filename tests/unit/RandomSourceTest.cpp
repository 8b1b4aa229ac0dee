#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "generator/RandomSource.h"
#include "ScriptedBytes.h"
#ifdef _WIN32
#include "win/SystemRandom.h"
using SystemRandom = win::SystemRandom;
#else
#include "posix/SystemRandom.h"
using SystemRandom = posix::SystemRandom;
#endif

namespace {

// A word the draws after the one under test read as 0xABCD: that they come
// to it shows how many words the one under test took.
constexpr std::uint32_t kMarker = 0xABCD0000;
constexpr std::uint32_t kMarkerDraw = 0xABCD;

TEST(RandomSource, KeepsOrThrowsAwayEachWordWhereItShould) {
    // 2^32 mod n is the threshold: a word whose product with n has its low 32
    // bits below it is thrown away, the next one tried.
    const struct {
        const char* why;
        std::uint32_t n;
        std::vector<std::uint32_t> words;  // the last one kept
        std::uint32_t result;
    } cases[] = {
        {"n = 1: every word kept, the result 0", 1, {0}, 0},
        {"n = 1, the largest word", 1, {0xFFFFFFFF}, 0},
        {"a power of two: threshold 0, word 0 kept", 0x80000000, {0}, 0},
        {"a power of two, the largest word: the last result", 0x80000000, {0xFFFFFFFF}, 0x7FFFFFFF},
        {"n = 3, threshold 1: low 0 away, 3 x 0xAAAAAAAB = 2 x 2^32 + 1 kept", 3, {0, 0xAAAAAAAB}, 2},
        {"n = 3: as many in a row as come", 3, {0, 0, 0, 1}, 0},
        {"n = 36, threshold 4: 36 x 2^30 = 9 x 2^32 away, 36 x 0x38E38E39 = 8 x 2^32 + 4 kept", 36,
         {0x40000000, 0x38E38E39}, 8},
        {"n = 2^31 + 1, threshold 2^31 - 1: low 2^31 - 2 away, low 2^31 - 1 kept", 0x80000001,
         {0x7FFFFFFE, 0xFFFFFFFF}, 0x80000000},
        {"n = 2^32 - 1, threshold 1: low 0 away, low 1 kept", 0xFFFFFFFF, {0, 0xFFFFFFFF}, 0xFFFFFFFE},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> words = c.words;
        words.push_back(kMarker);
        ScriptedBytes bytes = ScriptedBytes::Words(words);
        RandomSource source(bytes);
        EXPECT_EQ(source.DrawBelow(c.n), c.result) << c.why;
        EXPECT_EQ(source.DrawBelow(0x10000), kMarkerDraw) << c.why << ": took other words than these";
    }
}

TEST(RandomSource, ReadsEachWordLittleEndian) {
    ScriptedBytes bytes({0x01, 0x02, 0x03, 0x04, 0xF0, 0xDE, 0xBC, 0x9A});
    RandomSource source(bytes);
    EXPECT_EQ(source.DrawBelow(0x100), 0x04u);
    EXPECT_EQ(source.DrawBelow(0x10000), 0x9ABCu);
}

TEST(RandomSource, FetchesBytesABlockAtATime) {
    ScriptedBytes bytes;
    RandomSource source(bytes);
    constexpr std::size_t kWordsPerBlock = RandomSource::kBlockBytes / 4;
    for (std::size_t i = 0; i < kWordsPerBlock; ++i) source.DrawBelow(0x10000);  // a power of two takes one word each
    EXPECT_EQ(bytes.calls, 1);
    source.DrawBelow(0x10000);
    EXPECT_EQ(bytes.calls, 2);
}

TEST(RandomSource, ThrowsWhenItsBytesFail) {
    for (const int failFrom : {1, 2}) {
        ScriptedBytes bytes;
        bytes.failFromCall = failFrom;
        RandomSource source(bytes);
        const std::size_t good = (failFrom - 1) * RandomSource::kBlockBytes / 4;
        for (std::size_t i = 0; i < good; ++i) source.DrawBelow(0x10000);
        EXPECT_THROW(source.DrawBelow(36), NoRandomBytes) << "failing from call " << failFrom;
        EXPECT_THROW(source.DrawBelow(36), NoRandomBytes) << "and again at the next draw";
    }
}

TEST(RandomSource, LeavesNoRandomBytesBehindInItsMemory) {
    ScriptedBytes bytes(std::vector<std::uint8_t>(RandomSource::kBlockBytes, 0xA5));
    alignas(RandomSource) unsigned char storage[sizeof(RandomSource)];
    auto* source = new (storage) RandomSource(bytes);
    source->DrawBelow(36);  // fetches a block, uses four bytes of it
    source->~RandomSource();
    const unsigned char run[16] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
                                   0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    EXPECT_EQ(std::search(std::begin(storage), std::end(storage), std::begin(run), std::end(run)), std::end(storage));
}

// The system's generator through DrawBelow, a million draws for each n,
// counted in buckets that are exactly equally likely: the residue of the
// draw mod `residues` and which of `ranges` equal ranges of 0 .. n - 1 it
// falls in (n / ranges a multiple of residues). The statistic must stay
// under the chi-square distribution's upper 1e-10 quantile for its degrees
// of freedom: x with Q(df / 2, x / 2) = 1e-10, Q the regularized upper
// incomplete gamma function (for df = 2, 2 ln 10^10 = 46.0517). Six cases
// raise a false alarm with probability under 1e-9 together.
//
// Just above 2^31 a draw of n throws away nearly half the words. There the
// reduction without rejection (the product's high half of any word) gives
// n = 2^31 + 2^28 the residues 0, 1, 2 mod 3 with 6/16, 5/16, 5/16 instead of
// a third each, and a reduction mod n gives the last third of the range 1/4:
// each a statistic in the thousands.
TEST(SystemRandomSource, DrawsEveryResultEquallyOften) {
    const struct {
        std::uint32_t n, residues, ranges;
        double critical;  // the upper 1e-10 quantile for (residues x ranges - 1) degrees of freedom
    } cases[] = {
        {3, 3, 1, 46.051},
        {36, 36, 1, 116.741},
        {1000, 1000, 1, 1310.160},
        {0x80000001, 3, 1, 46.051},                // 2^31 + 1 = 3 x 715827883
        {0x90000000, 3, 3, 63.397},                // 2^31 + 2^28 = 9 x 2^28
        {0xFFFFFFFF, 3, 5, 77.034},                // 2^32 - 1 = 3 x 5 x 17 x 257 x 65537
    };
    constexpr std::uint32_t kDraws = 1 << 20;
    SystemRandom system;
    for (const auto& c : cases) {
        ASSERT_EQ(c.n % c.ranges, 0u);
        ASSERT_EQ(c.n / c.ranges % c.residues, 0u);
        const std::uint32_t rangeSize = c.n / c.ranges;
        std::vector<std::uint64_t> counts(std::size_t{c.residues} * c.ranges);
        RandomSource source(system);
        for (std::uint32_t i = 0; i < kDraws; ++i) {
            const std::uint32_t drawn = source.DrawBelow(c.n);
            ASSERT_LT(drawn, c.n);
            ++counts[drawn % c.residues * c.ranges + drawn / rangeSize];
        }
        const double expected = static_cast<double>(kDraws) / static_cast<double>(counts.size());
        double statistic = 0;
        for (const std::uint64_t count : counts) statistic += (count - expected) * (count - expected) / expected;
        EXPECT_LT(statistic, c.critical) << "n = " << c.n << ", " << counts.size() << " buckets";
    }
}

}  // namespace
