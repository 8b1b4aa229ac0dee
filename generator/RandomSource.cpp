#include "generator/RandomSource.h"

#include <span>

RandomSource::~RandomSource() {
    // Through a volatile pointer, so that the compiler keeps the stores.
    volatile std::uint8_t* byte = block_.data();
    for (std::size_t i = 0; i < block_.size(); ++i) byte[i] = 0;
}

void RandomSource::Refill() {
    if (!bytes_.Fill(std::span(block_))) throw NoRandomBytes();
    next_ = 0;
}

std::uint32_t RandomSource::NextWord() {
    if (next_ == kBlockBytes) Refill();
    const std::uint8_t* at = block_.data() + next_;
    next_ += 4;
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

std::uint32_t RandomSource::DrawBelow(std::uint32_t n) {
    std::uint64_t product = std::uint64_t{NextWord()} * n;
    auto low = static_cast<std::uint32_t>(product);
    // The threshold 2^32 mod n is below n, so it costs a division only then.
    if (low < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            product = std::uint64_t{NextWord()} * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}
