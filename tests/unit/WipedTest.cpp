// Storage for passwords: no block goes back to the heap, and nothing stays
// behind a string's end or inside a string object, holding a byte of what it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextBuffer.h"
#include "common/Wiped.h"

namespace {

// Blocks from the heap, each copied as it is given back, so that a test sees
// what a freed block still held.
struct RecordingBlocks {
    static inline std::vector<std::vector<unsigned char>> given;
    static void* Take(std::size_t bytes) { return ::operator new(bytes); }
    static void Give(void* block, std::size_t bytes) noexcept {
        const auto* begin = static_cast<const unsigned char*>(block);
        given.emplace_back(begin, begin + bytes);
        ::operator delete(block);
    }
};

using RecordedString = BasicWipedString<char, RecordingBlocks>;
using RecordedWString = BasicWipedString<wchar_t, RecordingBlocks>;

// No byte of a secret: every byte is zero. Any nonzero byte shows.
bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

bool Contains(const std::vector<unsigned char>& block, std::string_view secret) {
    return std::search(block.begin(), block.end(), secret.begin(), secret.end()) != block.end();
}

class WipedTest : public testing::Test {
protected:
    void SetUp() override { RecordingBlocks::given.clear(); }

    // Every block given back so far, and that there was at least one.
    void ExpectEveryGivenBlockWiped() const {
        ASSERT_FALSE(RecordingBlocks::given.empty());
        for (std::size_t i = 0; i < RecordingBlocks::given.size(); ++i)
            EXPECT_TRUE(AllZero(RecordingBlocks::given[i].data(), RecordingBlocks::given[i].size())) << "block " << i;
    }
};

constexpr std::string_view kSecret = "Kq7#vR2pX9!mZ4tL";  // longer than a string holds inside itself

TEST_F(WipedTest, TheRecorderSeesWhatAnUnwipedBlockHeld) {
    // The control: without the wipe the secret is there to find.
    void* block = RecordingBlocks::Take(kSecret.size());
    std::memcpy(block, kSecret.data(), kSecret.size());
    RecordingBlocks::Give(block, kSecret.size());
    ASSERT_EQ(RecordingBlocks::given.size(), 1u);
    EXPECT_TRUE(Contains(RecordingBlocks::given[0], kSecret));
}

TEST_F(WipedTest, AGrowingStringWipesEveryBlockItLeaves) {
    {
        RecordedString text;
        for (int i = 0; i < 64; ++i) text += kSecret;  // many reallocations
        text.shrink_to_fit();
        text.resize(text.size() / 2);
        text.shrink_to_fit();
    }
    EXPECT_GE(RecordingBlocks::given.size(), 4u);
    ExpectEveryGivenBlockWiped();
}

TEST_F(WipedTest, AVectorWipesEveryBlockItLeaves) {
    {
        WipedVector<std::uint32_t, RecordingBlocks> drawn;
        for (std::uint32_t i = 1; i <= 1000; ++i) drawn.push_back(i * 2654435761u);
    }
    ExpectEveryGivenBlockWiped();
}

TEST_F(WipedTest, AVectorOfStringsWipesTheStringsAndItself) {
    {
        WipedVector<RecordedString, RecordingBlocks> passwords(10, RecordedString(kSecret));
        WipedVector<RecordedString, RecordingBlocks> shortOnes(10, RecordedString("Zq9!"));  // held inside the objects
    }
    ExpectEveryGivenBlockWiped();
}

TEST_F(WipedTest, TheWideStringWipesEveryBlockItLeaves) {
    {
        RecordedWString text;
        for (int i = 0; i < 64; ++i) text += L"Пароль-Zq9!";
    }
    ExpectEveryGivenBlockWiped();
}

// A string held inside the object, or moved out of one: the object's own bytes.
TEST_F(WipedTest, NothingStaysInsideAStringObject) {
    alignas(RecordedString) unsigned char storage[sizeof(RecordedString)];
    auto* text = new (storage) RecordedString("Zq9!x");
    text->~RecordedString();
    EXPECT_FALSE(Contains({storage, storage + sizeof storage}, "Zq9!x"));

    // Short first, then grown out of the object: what it held inside stays there unless wiped.
    text = new (storage) RecordedString("abcdefghIJKLMNO");
    *text += kSecret;
    text->~RecordedString();
    EXPECT_FALSE(Contains({storage, storage + sizeof storage}, "IJKLMNO"));

    RecordedString from("Zq9!x");
    const RecordedString to(std::move(from));
    const auto* fromBytes = reinterpret_cast<const unsigned char*>(&from);
    EXPECT_FALSE(Contains({fromBytes, fromBytes + sizeof from}, "Zq9!x"));
    EXPECT_EQ(to, std::string_view("Zq9!x"));
}

TEST_F(WipedTest, AssigningAShorterTextWipesTheRest) {
    RecordedString text(kSecret);
    text = std::string_view("ab");
    EXPECT_TRUE(AllZero(text.data() + text.size() + 1, kSecret.size() - text.size()));

    // Moved in: the old block goes, wiped.
    RecordedString other(kSecret);
    other = RecordedString("cd");
    EXPECT_EQ(other, std::string_view("cd"));
    ExpectEveryGivenBlockWiped();
}

TEST_F(WipedTest, ForgetWipesAndGivesBackTheBlock) {
    RecordedString text(kSecret);
    text.Forget();
    EXPECT_TRUE(text.empty());
    ExpectEveryGivenBlockWiped();
}

// The output area's text: what an edit removes is not left behind its end.
TEST(WipedTextTest, TheTextBufferLeavesNothingBehindItsEnd) {
    const std::wstring secret = L"Kq7#vR2pX9!mZ4tLЖ";
    TextBuffer buffer;
    for (int i = 0; i < 100; ++i) buffer.Replace(buffer.Length(), buffer.Length(), secret + L"\r\n");
    const std::size_t capacity = buffer.Text().capacity();

    buffer.Replace(10, 50, L"x");  // shorter, in place
    buffer.Replace(0, buffer.Length(), L"");  // the whole text cleared, the block kept
    ASSERT_EQ(buffer.Text().capacity(), capacity);
    // Behind its end the block holds what the heap gave (never written) or zeros, and no password.
    const std::wstring_view block(buffer.Text().data(), capacity + 1);
    for (std::size_t at = 0; at + 4 <= secret.size(); ++at)
        EXPECT_EQ(block.find(std::wstring_view(secret).substr(at, 4)), std::wstring_view::npos) << at;
}

}  // namespace
