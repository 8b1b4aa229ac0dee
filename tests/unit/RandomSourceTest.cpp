#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "generator/RandomSource.h"

namespace {

TTimeOfDay g_reading{};
TTimeOfDay FixedClock() { return g_reading; }

class RandomSourceTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&FixedClock); }
    void TearDown() override { SetClock(nullptr); }
};

TEST_F(RandomSourceTest, SeedIsMillisecondsSinceUtcMidnight) {
    const struct {
        TTimeOfDay reading;
        std::uint32_t seed;
    } cases[] = {
        {{12, 34, 56, 789}, 45296789u},
        {{0, 0, 0, 0}, 0u},
        {{23, 59, 59, 999}, 86399999u},
    };
    for (const auto& c : cases) {
        g_reading = c.reading;
        SetSeed(12345);
        SeedFromClock();
        EXPECT_EQ(Seed(), c.seed);
    }
}

TEST_F(RandomSourceTest, WorkedDrawsReproduce) {
    const struct {
        std::uint32_t start;
        std::vector<std::uint32_t> n, seeds, results;
    } cases[] = {
        {45296789u, {62, 62, 62, 62, 62}, {2099557098u, 1162356371u, 1524927712u, 102383713u, 2998748646u}, {30, 16, 22, 1, 43}},
        {0u, {62, 62, 62}, {1u, 134775814u, 3698175007u}, {0, 1, 53}},
        {0u, {10, 10, 10}, {1u, 134775814u, 3698175007u}, {0, 0, 8}},
        {45296789u, {62, 61, 60, 59, 58}, {2099557098u, 1162356371u, 1524927712u, 102383713u, 2998748646u}, {30, 16, 21, 1, 40}},
    };
    for (const auto& c : cases) {
        SetSeed(c.start);
        for (std::size_t i = 0; i < c.n.size(); ++i) {
            EXPECT_EQ(DrawBelow(c.n[i]), c.results[i]) << "draw " << i + 1 << " from " << c.start;
            EXPECT_EQ(Seed(), c.seeds[i]) << "draw " << i + 1 << " from " << c.start;
        }
    }
}

TEST_F(RandomSourceTest, EveryDrawAdvancesOnceWhateverN) {
    SetSeed(45296789u);
    EXPECT_EQ(DrawBelow(1), 0u);
    EXPECT_EQ(Seed(), 2099557098u);
    EXPECT_EQ(DrawBelow(0), 0u);
    EXPECT_EQ(Seed(), 1162356371u);
}

TEST_F(RandomSourceTest, MidnightFirstDrawIsAlwaysZero) {
    g_reading = {0, 0, 0, 0};
    for (std::uint32_t n : {1u, 2u, 126u, 0xFFFFFFFFu}) {
        SeedFromClock();
        EXPECT_EQ(DrawBelow(n), 0u) << n;
    }
}

TEST(SystemClock, ReadsUtcTimeOfDayNotLocalTime) {
    const long before = static_cast<long>(std::time(nullptr) % 86400);
    const TTimeOfDay t = SystemUtcTimeOfDay();
    EXPECT_LT(t.minute, 60u);
    EXPECT_LT(t.second, 60u);
    EXPECT_LT(t.milliseconds, 1000u);
    const long read = static_cast<long>(t.hour * 3600 + t.minute * 60 + t.second);
    const long ahead = (read - before + 86400) % 86400;  // across midnight too
    EXPECT_LE(ahead, 2) << "read " << read << "s since midnight, time() says " << before;
}

}  // namespace
