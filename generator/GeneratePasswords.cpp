#include "generator/GeneratePasswords.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "generator/CharPool.h"
#include "generator/PoolPositions.h"
#include "generator/RandomSource.h"

namespace {

// Up to this size a copy of the pool per password, shifted at each draw,
// costs less than keeping count of the free positions.
constexpr std::uint32_t kSmallPool = 1024;

std::int32_t ServedCount(std::int32_t count) { return std::min(count, kMaxServedCount); }

// `count` passwords of `length` characters from `fullPool`, each character
// one draw, in the order they are written; with `noRepeats` each password
// takes every pool position at most once, so `length` must not exceed the
// pool. Throws NoRandomBytes when the draws fail.
std::vector<std::string> DrawPasswords(const std::string& fullPool, bool noRepeats, std::int32_t length,
                                       std::int32_t count, RandomSource& random) {
    const auto fullSize = static_cast<std::uint32_t>(fullPool.size());
    std::vector<std::string> passwords(static_cast<std::size_t>(count),
                                       std::string(static_cast<std::size_t>(length), '\0'));
    std::string pool;
    std::optional<PoolPositions> positions;
    for (std::string& password : passwords) {
        if (!noRepeats) {
            for (char& c : password) c = fullPool[random.DrawBelow(fullSize)];
        } else if (fullSize <= kSmallPool) {
            // Each password uses up the pool position by position, a small pool
            // as a copy, a large one through the free positions.
            pool = fullPool;
            for (char& c : password) {
                const std::uint32_t at = random.DrawBelow(static_cast<std::uint32_t>(pool.size()));
                c = pool[at];
                pool.erase(at, 1);
            }
        } else {
            if (!positions) positions.emplace(fullPool.size());
            std::uint32_t left = fullSize;
            for (char& c : password) c = fullPool[positions->Take(random.DrawBelow(left--))];
            positions->FreeAll();
        }
    }
    return passwords;
}

}  // namespace

void GeneratePasswords(const TOptionSet& options, TRandomBytes& randomBytes, TOutputArea& output,
                       const ShowWarningFn& showWarning) {
    const std::string fullPool = BuildPool(options);
    if (fullPool.empty()) {
        showWarning(kWarnNoCharacters.str());
        return;
    }
    const std::int32_t length = std::max(ServedCount(options.KSimv), 0);
    const std::int32_t count = std::max(ServedCount(options.KStrok), 0);
    // The pool is the same for every password, so the first one fails if any does.
    if (options.CB_Iskl && count > 0 && static_cast<std::size_t>(length) > fullPool.size()) {
        output.ClearOutput();
        showWarning(kWarnPoolTooShort.str());
        output.FinishOutput();
        return;
    }
    // Every password is drawn before the output area changes: when the system
    // gives no random bytes, it keeps what it holds rather than part of a list.
    std::vector<std::string> passwords;
    try {
        RandomSource random(randomBytes);
        passwords = DrawPasswords(fullPool, options.CB_Iskl, length, count, random);
    } catch (const NoRandomBytes&) {
        showWarning(kWarnNoRandomBytes.str());
        return;
    }
    output.ClearOutput();
    for (const std::string& password : passwords) output.AppendLine(password);
    output.FinishOutput();
}
