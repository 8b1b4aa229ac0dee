// libFuzzer target: the settings file's whole INI layer, load -> save -> load.
// The input is a few values to write followed by the file's bytes. After a
// save the values read back, other keys read as before, a second identical
// save changes nothing, the file grows by no more than the values need, and
// where only new keys are written every byte of the file stays, in order.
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

// What a value reads back as: its first line, in a form that may lack 0x98.
std::string Expected(std::string value, TIniForm form) {
    value = value.substr(0, value.find_first_of("\r\n"));
    if (form != TIniForm::Ansi)
        for (char& c : value)
            if (c == '\x98') c = '?';
    return value;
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
    const TIniForm form = DetectIniForm(file).form;

    const auto othersBefore = FindIniValues(file, kSection, kOtherKeys);
    const std::string saved = WithIniValues(file, kSection, values);

    std::vector<std::string> written;
    for (const auto& value : values) written.push_back(value.key);
    const auto readBack = FindIniValues(saved, kSection, written);
    for (std::size_t i = 0; i < values.size(); ++i) Check(readBack[i] == Expected(values[i].value, form));
    Check(FindIniValues(saved, kSection, kOtherKeys) == othersBefore);
    Check(WithIniValues(saved, kSection, values) == saved);

    // Per value at most its key, "=", quotes and a line end, each character
    // taking up to three bytes (UTF-8), and once a header and two line ends.
    std::size_t growth = 2 * (kSection.size() + 2) + 8;
    for (const auto& value : values) growth += 3 * (value.key.size() + value.value.size() + 3) + 4;
    Check(saved.size() <= file.size() + growth);

    if (values.empty()) Check(saved == file);
    // Where no written key was there before, the file only gains lines:
    // every byte of it stays, in order.
    bool anyExisted = false;
    for (const auto& before : FindIniValues(file, kSection, written)) anyExisted = anyExisted || before.has_value();
    if (!anyExisted) {
        std::size_t at = 0;
        for (char c : saved)
            if (at < file.size() && file[at] == c) ++at;
        Check(at == file.size());
    }
    return 0;
}
