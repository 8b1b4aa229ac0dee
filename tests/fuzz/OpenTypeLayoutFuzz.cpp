// libFuzzer target: the GPOS reader on any bytes. Beyond staying inside the
// table (the sanitizers watch every read), the work stays within its bound
// of the table's size, and asking about more scripts never turns a face that
// faults into one that does not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "common/OpenTypeLayout.h"

namespace {

// Names the property that failed before stopping.
#define Check(condition)                                              \
    do {                                                              \
        if (!(condition)) {                                           \
            std::fprintf(stderr, "property failed: %s\n", #condition); \
            std::abort();                                             \
        }                                                             \
    } while (false)

constexpr std::string_view kFeatures[] = {"kern", "mark", "mkmk"};
constexpr std::string_view kLatin[] = {"latn"};
constexpr std::string_view kThreeScripts[] = {"latn", "cyrl", "grek"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> table(data, size);
    const auto latin = ReachesMarkAttachment(table, kLatin, kFeatures);
    const auto three = ReachesMarkAttachment(table, kThreeScripts, kFeatures);
    Check(latin.reads <= MaxLayoutReads(size) && three.reads <= MaxLayoutReads(size));
    Check(!latin.reached || three.reached);
    return 0;
}
