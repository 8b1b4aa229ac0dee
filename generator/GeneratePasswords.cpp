#include "generator/GeneratePasswords.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/Wiped.h"
#include "generator/CharPool.h"
#include "generator/PoolPositions.h"
#include "generator/RandomSource.h"

namespace {

// Up to this size a copy of the pool per password, shifted at each draw,
// costs less than keeping count of the free positions.
constexpr std::uint32_t kSmallPool = 1024;

std::int32_t ServedCount(std::int32_t count) { return std::min(count, kMaxServedCount); }

// The bound of each draw of a password: the pool's size, or, with `noRepeats`,
// what is left of the pool at each character.
std::vector<std::uint32_t> DrawBounds(std::uint32_t poolSize, bool noRepeats, std::int32_t length) {
    std::vector<std::uint32_t> bounds(static_cast<std::size_t>(length), poolSize);
    if (noRepeats)
        for (std::size_t i = 0; i < bounds.size(); ++i) bounds[i] = poolSize - static_cast<std::uint32_t>(i);
    return bounds;
}

// What `count` passwords drawn with `bounds` take, in Log2Units.
std::uint64_t InformationOf(const std::vector<std::uint32_t>& bounds, std::int32_t count) {
    std::uint64_t units = 0;
    for (const std::uint32_t n : bounds) units += Log2Units(n);
    return units * static_cast<std::uint64_t>(count);
}

// `count` passwords drawn with `bounds` (DrawBounds) from `fullPool`, each
// character one draw, in the order they are written; with `noRepeats` each
// password takes every pool position at most once, so `bounds` must not be
// longer than the pool. Throws NoRandomBytes when the draws fail. The
// passwords, the positions drawn for them and what is left of the pool are
// wiped when they go.
WipedVector<WipedString> DrawPasswords(const std::string& fullPool, bool noRepeats,
                                       const std::vector<std::uint32_t>& bounds, std::int32_t count,
                                       RandomSource& random) {
    WipedVector<WipedString> passwords(static_cast<std::size_t>(count), WipedString(bounds.size(), '\0'));
    WipedVector<std::uint32_t> drawn(bounds.size());
    WipedString pool;
    std::optional<PoolPositions> positions;
    for (WipedString& password : passwords) {
        random.DrawBelowEach(bounds, drawn);
        if (!noRepeats) {
            for (std::size_t i = 0; i < drawn.size(); ++i) password[i] = fullPool[drawn[i]];
        } else if (fullPool.size() <= kSmallPool) {
            // Each password uses up the pool position by position, a small pool
            // as a copy, a large one through the free positions.
            pool = std::string_view(fullPool);
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                password[i] = pool[drawn[i]];
                pool.erase(drawn[i], 1);
            }
            pool.WipeBehind(fullPool.size());
        } else {
            if (!positions) positions.emplace(fullPool.size());
            for (std::size_t i = 0; i < drawn.size(); ++i) password[i] = fullPool[positions->Take(drawn[i])];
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
    WipedVector<WipedString> passwords;
    try {
        const std::vector<std::uint32_t> bounds =
            DrawBounds(static_cast<std::uint32_t>(fullPool.size()), options.CB_Iskl, length);
        RandomSource random(randomBytes, InformationOf(bounds, count));
        passwords = DrawPasswords(fullPool, options.CB_Iskl, bounds, count, random);
    } catch (const NoRandomBytes&) {
        showWarning(kWarnNoRandomBytes.str());
        return;
    }
    output.ClearOutput();
    for (const WipedString& password : passwords) output.AppendLine(password);
    output.FinishOutput();
}
