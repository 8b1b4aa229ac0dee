#include "win/SystemRandom.h"

#include <limits>

#include "win/SystemLibrary.h"
namespace win {

SystemRandom::~SystemRandom() {
    if (provider_) Bcrypt().BCryptCloseAlgorithmProvider(provider_, 0);
}

bool SystemRandom::Fill(std::span<std::uint8_t> bytes) {
    // A provider that would not open is asked for again at the next Fill.
    if (!provider_ && !BCRYPT_SUCCESS(Bcrypt().BCryptOpenAlgorithmProvider(&provider_, BCRYPT_RNG_ALGORITHM, nullptr, 0)))
        provider_ = nullptr;
    if (!provider_ || bytes.size() > std::numeric_limits<ULONG>::max()) return false;
    return BCRYPT_SUCCESS(Bcrypt().BCryptGenRandom(provider_, bytes.data(), static_cast<ULONG>(bytes.size()), 0));
}

}  // namespace win
