// libFuzzer target: the settings file's whole INI layer, load -> save -> load.
// The input is a few values to write followed by the file's bytes. A save is
// refused only for a changed value with a line break in it; otherwise the
// values read back byte for byte, other keys read as before, a second
// identical save changes nothing, the file grows by no more than the values
// need, no line end of the file is lost or changed, and where no key had
// another value before every byte of the file stays, in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/IniEncoding.h"
#include "settings/IniText.h"

namespace {

constexpr std::string_view kSection = "Option";
const std::vector<std::string> kKeys = {"CB_N", "KSimv", "Other", "cb_n", "OTHER"};
// Keys never written: they must read as before.
const std::vector<std::string> kOtherKeys = {"CB_S", "X", "Other ", "[Option]"};

bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// Names the property that failed before stopping.
#define Check(condition)                                              \
    do {                                                              \
        if (!(condition)) {                                           \
            std::fprintf(stderr, "property failed: %s\n", #condition); \
            std::abort();                                             \
        }                                                             \
    } while (false)

// The line ends of cp1251 text: CR LF pairs and LFs without a CR before them.
struct LineEnds {
    std::size_t crLf = 0, lf = 0;
};

LineEnds LineEndsOf(const std::string& file) {
    const TIniLayout layout = DetectIniForm(file);
    const std::string text = DecodeIniText(layout.form, std::string_view(file).substr(layout.bomBytes));
    LineEnds ends;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ++(i > 0 && text[i - 1] == '\r' ? ends.crLf : ends.lf);
    return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const std::size_t count = static_cast<unsigned char>(input[0]) % 4;
    input.remove_prefix(1);
    std::vector<TIniKeyValue> values;
    for (std::size_t i = 0; i < count && input.size() >= 2; ++i) {
        const std::string& key = kKeys[static_cast<unsigned char>(input[0]) % kKeys.size()];
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(input[1]) % 16, input.size() - 2);
        std::string value(input.substr(2, length));
        input.remove_prefix(2 + length);
        bool again = false;  // one value per key, as a section of values keeps them
        for (auto& earlier : values) {
            if (SameKey(earlier.key, key)) {
                earlier.value = value;
                again = true;
            }
        }
        if (!again) values.push_back({key, value});
    }
    const std::string file(input);
    std::vector<std::string> written;
    for (const auto& value : values) written.push_back(value.key);
    const auto before = FindIniValues(file, kSection, written);
    bool anyChanged = false, anyOtherValue = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        anyChanged = anyChanged || before[i] != values[i].value;
        anyOtherValue = anyOtherValue || (before[i] && *before[i] != values[i].value);
    }

    const auto othersBefore = FindIniValues(file, kSection, kOtherKeys);
    std::string saved;
    try {
        saved = WithIniValues(file, kSection, values);
    } catch (const EIniLineBreakInValue&) {
        bool changedLineBreak = false;
        for (std::size_t i = 0; i < values.size(); ++i)
            changedLineBreak = changedLineBreak ||
                               (before[i] != values[i].value && values[i].value.find_first_of("\r\n") != std::string::npos);
        Check(changedLineBreak);
        return 0;
    }

    const auto readBack = FindIniValues(saved, kSection, written);
    for (std::size_t i = 0; i < values.size(); ++i) Check(readBack[i] == values[i].value);
    Check(FindIniValues(saved, kSection, kOtherKeys) == othersBefore);
    Check(WithIniValues(saved, kSection, values) == saved);

    // Per value at most its key, "=", quotes and a line end, each character
    // taking up to three bytes (UTF-8), and once a header and two line ends.
    std::size_t growth = 2 * (kSection.size() + 2) + 8;
    for (const auto& value : values) growth += 3 * (value.key.size() + value.value.size() + 3) + 4;
    Check(saved.size() <= file.size() + growth);

    // Lines keep their ends; new lines only add some.
    const LineEnds endsBefore = LineEndsOf(file), endsAfter = LineEndsOf(saved);
    Check(endsAfter.crLf >= endsBefore.crLf && endsAfter.lf >= endsBefore.lf);

    // A save that changes no value leaves the file as it was. Where no key
    // written had another value (each was missing, on a line without "=" or
    // the same), the file only gains bytes: every byte of it stays, in order.
    if (!anyChanged) Check(saved == file);
    if (!anyOtherValue) {
        std::size_t at = 0;
        for (char c : saved)
            if (at < file.size() && file[at] == c) ++at;
        Check(at == file.size());
    }
    return 0;
}
