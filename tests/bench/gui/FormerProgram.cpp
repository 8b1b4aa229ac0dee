// Vantrel11Former.exe, a build of the program for the benchmark only, with
// the Generate command it had before it drew from the system's generator
// (FormerGenerate: the clock-seeded source, each password appended as soon
// as it is drawn), so that the two are timed alike in one run. This
// definition is linked into the program itself, ahead of the generator's
// library, and so stands in for the library's own; the program's random
// bytes are never asked for.
#include <algorithm>

#include "generator/CharPool.h"
#include "generator/GeneratePasswords.h"
#include "tests/bench/FormerGenerate.h"

void GeneratePasswords(const TOptionSet& options, TRandomBytes&, TOutputArea& output,
                       const ShowWarningFn& showWarning) {
    const std::string pool = BuildPool(options);
    if (pool.empty()) {
        showWarning(kWarnNoCharacters.str());
        return;
    }
    TOptionSet served = options;
    served.KSimv = std::clamp(options.KSimv, 0, kMaxServedCount);
    served.KStrok = std::clamp(options.KStrok, 0, kMaxServedCount);
    if (served.CB_Iskl && served.KStrok > 0 && static_cast<std::size_t>(served.KSimv) > pool.size()) {
        output.ClearOutput();
        showWarning(kWarnPoolTooShort.str());
        output.FinishOutput();
        return;
    }
    FormerGenerate(served, output);
}
