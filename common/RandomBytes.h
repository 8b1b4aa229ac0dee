#pragma once
#include <cstdint>
#include <span>

// Where random bytes come from: the system's cryptographic generator in the
// programs, a script in tests.
class TRandomBytes {
public:
    virtual ~TRandomBytes() = default;
    // Fills all of `bytes`, or returns false; then none of them may be used.
    virtual bool Fill(std::span<std::uint8_t> bytes) = 0;
};
