#include <gtest/gtest.h>

#include "common/Cp1251.h"

namespace {

TEST(Cp1251, LiteralsBecomeSingleBytes) {
    constexpr auto text = cp1251::Literal(u8"Ёё №аяАЯ a");
    EXPECT_EQ(text.str(), std::string("\xA8\xB8 \xB9\xE0\xFF\xC0\xDF a"));
    EXPECT_EQ(cp1251::Literal(u8"").str(), "");
}

TEST(Cp1251, EveryDefinedByteRoundTrips) {
    int undefined = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t cp = cp1251::ToUnicode(static_cast<unsigned char>(byte));
        if (byte >= 0x80 && cp == 0) {
            ++undefined;
            continue;
        }
        EXPECT_EQ(cp1251::FromUnicode(cp), byte);
    }
    EXPECT_EQ(undefined, 1);  // 0x98
    EXPECT_EQ(cp1251::FromUnicode(U'\u00E9'), -1);
}

}  // namespace
