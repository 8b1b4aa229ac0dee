#include "generator/RandomSource.h"

#include <algorithm>
#include <bit>

std::uint64_t Log2Units(std::uint32_t n) {
    const int whole = std::bit_width(n) - 1;
    // n / 2^whole in [1, 2), 31 bits after the point; each squaring rounds up,
    // so that the bits read off never fall below log2 n's.
    std::uint64_t x = std::uint64_t{n} << (31 - whole);
    std::uint64_t fraction = 0;
    for (int bit = 0; bit < 16; ++bit) {
        x = (x * x + ((std::uint64_t{1} << 31) - 1)) >> 31;
        fraction <<= 1;
        if (x >= std::uint64_t{1} << 32) {
            fraction |= 1;
            x = (x + 1) >> 1;
        }
    }
    return (std::uint64_t(whole) << 16) + fraction + 1;
}

std::uint64_t RandomSource::BytesFor(std::uint64_t bits) {
    if (bits == kUnknown) return kUnknown;
    // The draws end with the state holding up to 8 bytes more than they used.
    return bits == 0 ? 0 : (bits + 8 * kLog2UnitsPerBit - 1) / (8 * kLog2UnitsPerBit) + 8;
}

RandomSource::~RandomSource() {
    draws_.Wipe();
    // Through a volatile pointer, so that the compiler keeps the stores.
    volatile std::uint8_t* byte = block_.data();
    for (std::size_t i = 0; i < block_.size(); ++i) byte[i] = 0;
}

void RandomSource::Refill() {
    const std::size_t want =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(expectedBytes_, kTopUpBytes, kBlockBytes));
    if (!bytes_.Fill(std::span(block_).first(want))) throw NoRandomBytes();
    if (expectedBytes_ != kUnknown) expectedBytes_ -= std::min<std::uint64_t>(expectedBytes_, want);
    next_ = 0;
    filled_ = want;
}

std::uint8_t RandomSource::NextByte() {
    if (next_ == filled_) Refill();
    return block_[next_++];
}

std::uint32_t RandomSource::DrawBelow(std::uint32_t n) {
    auto next = [this] { return NextByte(); };
    return static_cast<std::uint32_t>(draws_.DrawBelow(n, next));
}

void RandomSource::DrawBelowEach(std::span<const std::uint32_t> bounds, std::span<std::uint32_t> positions) {
    auto next = [this] { return NextByte(); };
    draws_.DrawBelowEach(bounds, positions, next);
}
