#pragma once
#include <windows.h>
#include <bcrypt.h>

#include "common/RandomBytes.h"

namespace win {

// The system's cryptographic random number generator, through CNG, as every
// Windows from Vista on has it: the provider of BCRYPT_RNG_ALGORITHM, opened
// at the first Fill and kept while this object lives, and BCryptGenRandom.
// (BCRYPT_USE_SYSTEM_PREFERRED_RNG, which needs no provider, came with
// Windows 7.)
class SystemRandom final : public TRandomBytes {
public:
    SystemRandom() = default;
    ~SystemRandom() override;
    SystemRandom(const SystemRandom&) = delete;
    SystemRandom& operator=(const SystemRandom&) = delete;

    bool Fill(std::span<std::uint8_t> bytes) override;

private:
    BCRYPT_ALG_HANDLE provider_ = nullptr;
};

}  // namespace win
