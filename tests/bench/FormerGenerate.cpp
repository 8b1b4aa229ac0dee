#include "tests/bench/FormerGenerate.h"

#include <cstdint>
#include <optional>
#include <string>

#include "generator/CharPool.h"
#include "generator/PoolPositions.h"

void FormerGenerate(const TOptionSet& options, TOutputArea& output) {
    const std::string fullPool = BuildPool(options);
    output.ClearOutput();
    FormerClockSeededLcg random;
    const auto fullSize = static_cast<std::uint32_t>(fullPool.size());
    std::string password(static_cast<std::size_t>(options.KSimv), ' ');
    std::string pool;
    std::optional<PoolPositions> positions;
    for (std::int32_t line = 0; line < options.KStrok; ++line) {
        if (!options.CB_Iskl) {
            for (char& c : password) c = fullPool[random.DrawBelow(fullSize)];
        } else if (fullSize <= 1024) {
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
        output.AppendLine(password);
    }
    output.FinishOutput();
}

