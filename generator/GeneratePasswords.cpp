#include "generator/GeneratePasswords.h"

#include <algorithm>
#include <optional>

#include "generator/CharPool.h"
#include "generator/PoolPositions.h"
#include "generator/RandomSource.h"

namespace {

// Up to this size a copy of the pool per password, shifted at each draw,
// costs less than keeping count of the free positions.
constexpr std::uint32_t kSmallPool = 1024;

std::int32_t ServedCount(std::int32_t count) { return std::min(count, kMaxServedCount); }

}  // namespace

void GeneratePasswords(const TOptionSet& options, TOutputArea& output, const ShowWarningFn& showWarning) {
    const std::string fullPool = BuildPool(options);
    if (fullPool.empty()) {
        showWarning(kWarnNoCharacters.str());
        return;
    }
    output.ClearOutput();
    SeedFromClock();

    const std::int32_t length = std::max(ServedCount(options.KSimv), 0);
    const std::int32_t count = ServedCount(options.KStrok);
    const auto fullSize = static_cast<std::uint32_t>(fullPool.size());
    std::string password;
    std::string pool;
    std::optional<PoolPositions> positions;
    for (std::int32_t line = 0; line < count; ++line) {
        password.resize(static_cast<std::size_t>(length));
        if (options.CB_Iskl) {
            // Each password uses up the pool position by position, a small pool as
            // a copy, a large one through the free positions.
            if (static_cast<std::uint32_t>(length) > fullSize) {
                showWarning(kWarnPoolTooShort.str());
                break;
            }
            if (fullSize <= kSmallPool) {
                pool = fullPool;
                for (char& c : password) {
                    const std::uint32_t at = DrawBelow(static_cast<std::uint32_t>(pool.size()));
                    c = pool[at];
                    pool.erase(at, 1);
                }
            } else {
                if (!positions) positions.emplace(fullPool.size());
                std::uint32_t left = fullSize;
                for (char& c : password) c = fullPool[positions->Take(DrawBelow(left--))];
                positions->FreeAll();
            }
        } else {
            for (char& c : password) c = fullPool[DrawBelow(fullSize)];
        }
        output.AppendLine(password);
    }
    output.FinishOutput();
}
