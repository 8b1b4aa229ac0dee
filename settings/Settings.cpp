#include "settings/Settings.h"

#include <string>
#include <vector>

#include "common/Overloaded.h"

namespace {

const std::string kSection = "Option";

// Every key of the table, so that one reading of the file finds them all.
std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    ForEachOption([&](const auto& option) { keys.emplace_back(option.key); });
    return keys;
}

}  // namespace

TStoredSettings LoadSettings(std::unique_ptr<TIniFileStore> file) {
    TStoredSettings loaded{std::make_unique<TIniFile>(std::move(file)), std::nullopt};
    const TIniSection stored = loaded.file->ReadSection(kSection, StoredKeys());
    TOptionSet options;
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) {
            options.*option.field = stored.ReadBool(std::string(option.key), option.defaultValue);
        },
        [&](const TCountOption& option) {
            options.*option.field = stored.ReadInteger(std::string(option.key), option.defaultValue);
        },
        [](const TTextOption&) {},
    });
    // Once every box holds its stored state.
    ForEachOption(Overloaded{
        [&](const TTextOption& option) {
            if (InUse(option, options))
                options.*option.field = stored.ReadString(std::string(option.key), std::string(option.defaultValue));
        },
        [](const auto&) {},
    });
    if (options.CB_S) loaded.options = std::move(options);
    return loaded;
}

void SaveSettings(const TOptionSet& options, TIniFile& settings) {
    if (!options.CB_S) return;
    TIniSection values(kSection);
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) { values.WriteBool(std::string(option.key), options.*option.field); },
        // Written as given, so a number typed past the range survives to the next start.
        [&](const TCountOption& option) { values.WriteInteger(std::string(option.key), options.*option.field); },
        [&](const TTextOption& option) {
            if (InUse(option, options)) values.WriteString(std::string(option.key), options.*option.field);
        },
    });
    settings.WriteSection(values);
}
