#pragma once
#include "common/RandomBytes.h"

namespace posix {

// The host's cryptographic generator (getrandom), for the native build: the
// same source as the programs' under another system.
class SystemRandom final : public TRandomBytes {
public:
    bool Fill(std::span<std::uint8_t> bytes) override;
};

}  // namespace posix
