#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

double Log2(std::uint32_t n) { return std::log2(static_cast<double>(n)); }

TEST(Log2Units, IsLog2RoundedUpWithinAFewUnits) {
    for (const std::uint32_t n : {1u, 2u, 3u, 10u, 36u, 125u, 126u, 1024u, 65537u, 1u << 20, 0x80000001u, 0xFFFFFFFFu}) {
        const double units = Log2(n) * static_cast<double>(kLog2UnitsPerBit);
        EXPECT_GE(static_cast<double>(Log2Units(n)), units) << n;
        EXPECT_LE(static_cast<double>(Log2Units(n)), units + 4) << n;
    }
}

// The positions the scripts of the Generate tests ask for are the ones drawn,
// batched as they come, falling bounds and the largest bound included.
TEST(RandomSource, GivesThePositionsScriptedForIt) {
    const std::vector<std::vector<ScriptedDraw>> calls = {
        {{17, 36}, {9, 36}, {12, 36}, {0, 36}, {25, 36}, {35, 36}, {0, 36}, {1, 36}},
        {{4, 5}, {0, 4}, {2, 3}, {1, 2}, {0, 1}},
        {{0xFFFFFFFE, 0xFFFFFFFF}, {0, 0xFFFFFFFF}, {65536, 65537}, {1999, 2000}, {0, 1}, {1, 2}},
    };
    ScriptedBytes bytes = Drawing(calls);
    RandomSource source(bytes);
    for (const auto& call : calls) {
        std::vector<std::uint32_t> bounds, expected;
        for (const auto& [position, n] : call) {
            expected.push_back(position);
            bounds.push_back(n);
        }
        std::vector<std::uint32_t> drawn(bounds.size());
        source.DrawBelowEach(bounds, drawn);
        EXPECT_EQ(drawn, expected);
    }
}

// Over many draws the source asks for the positions' information and the few
// bytes its state holds at the end, not a byte more, when told what is coming;
// without being told it asks a block at a time.
TEST(RandomSource, AsksForWhatItsDrawsNeed) {
    const struct {
        std::uint32_t n;
        std::size_t draws;
        bool falling;  // bounds n, n - 1, ... 1 over and over
    } cases[] = {
        {2, 100000, false},       {3, 100000, false},         {10, 100000, false},
        {36, 120, false},         {36, 100000, false},        {65537, 100000, false},
        {1u << 20, 100000, false}, {0xFFFFFFFF, 10000, false}, {126, 126 * 800, true},
        {1, 1000, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> bounds(c.draws);
        double information = 0;
        std::uint64_t units = 0;
        for (std::size_t i = 0; i < c.draws; ++i) {
            bounds[i] = c.falling ? c.n - static_cast<std::uint32_t>(i % c.n) : c.n;
            information += Log2(bounds[i]) / 8;
            units += Log2Units(bounds[i]);
        }
        std::vector<std::uint32_t> drawn(bounds.size());
        ScriptedBytes told, notTold;
        RandomSource(told, units).DrawBelowEach(bounds, drawn);
        EXPECT_GE(static_cast<double>(told.given), information) << c.n;
        EXPECT_LE(static_cast<double>(told.given), information * 1.0001 + 9) << c.n;
        RandomSource(notTold).DrawBelowEach(bounds, drawn);
        for (const std::size_t size : notTold.asked) EXPECT_EQ(size, RandomSource::kBlockBytes) << c.n;
    }
}

TEST(RandomSource, FetchesWhatIsExpectedABlockAtATime) {
    // 120 positions among 36: 620.4 bits, 78 bytes, and 8 for the state.
    ScriptedBytes small;
    std::vector<std::uint32_t> drawn(120);
    RandomSource(small, 120 * Log2Units(36)).DrawBelowEach(std::vector<std::uint32_t>(120, 36), drawn);
    EXPECT_EQ(small.asked, std::vector<std::size_t>{86});
    // 100,000 positions among 36: 64,625 bytes, and 8, in three blocks and the rest.
    ScriptedBytes large;
    drawn.resize(100000);
    RandomSource(large, 100000 * Log2Units(36)).DrawBelowEach(std::vector<std::uint32_t>(100000, 36), drawn);
    const std::size_t block = RandomSource::kBlockBytes;
    EXPECT_EQ(large.asked, (std::vector<std::size_t>{block, block, block, 64633 - 3 * block}));
}

TEST(RandomSource, ThrowsWhenItsBytesFail) {
    for (const int failFrom : {1, 2}) {
        ScriptedBytes bytes;
        bytes.failFromCall = failFrom;
        RandomSource source(bytes);
        // A block holds at least 8 x 16384 / 6 draws among 36 (log2 36 = 5.17 bits each).
        const std::size_t good = (failFrom - 1) * RandomSource::kBlockBytes * 8 / 6;
        for (std::size_t i = 0; i < good; ++i) source.DrawBelow(36);
        EXPECT_THROW(
            for (std::size_t i = 0; i < RandomSource::kBlockBytes; ++i) source.DrawBelow(36), NoRandomBytes)
            << "failing from call " << failFrom;
        EXPECT_THROW(source.DrawBelow(36), NoRandomBytes) << "and again at the next draw";
        EXPECT_EQ(bytes.calls, failFrom + 1);
    }
}

TEST(RandomSource, LeavesNoRandomBytesBehindInItsMemory) {
    ScriptedBytes bytes(std::vector<std::uint8_t>(RandomSource::kBlockBytes, 0xA5));
    alignas(RandomSource) unsigned char storage[sizeof(RandomSource)];
    auto* source = new (storage) RandomSource(bytes);
    source->DrawBelow(0x10000);  // fetches a block, keeps five of its bytes in its state
    source->~RandomSource();
    const unsigned char run[5] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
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
