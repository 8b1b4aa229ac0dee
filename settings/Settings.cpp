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

std::unique_ptr<TIniFile> LoadSettings(TSettingsControls& controls, std::unique_ptr<TIniFileStore> file) {
    auto settings = std::make_unique<TIniFile>(std::move(file));
    const TIniSection stored = settings->ReadSection(kSection, StoredKeys());
    constexpr const TBoxOption& save = BoxOption(TBox::CB_S);
    if (!stored.ReadBool(std::string(save.key), save.defaultValue)) return settings;

    ForEachOption(Overloaded{
        // Each box is set as soon as it is read, so a change of CB_O enables
        // or disables the other-characters field through its click handler.
        [&](const TBoxOption& option) {
            controls.SetChecked(option.control, stored.ReadBool(std::string(option.key), option.defaultValue));
        },
        // Passed as stored: the count fields bring the numbers into their range.
        [&](const TCountOption& option) {
            controls.SetCountValue(option.control, stored.ReadInteger(std::string(option.key), option.defaultValue));
        },
        // With its box clear the field keeps its own text.
        [&](const TTextOption& option) {
            if (controls.Checked(option.usedWith))
                controls.SetOtherText(stored.ReadString(std::string(option.key), std::string(option.defaultValue)));
        },
    });
    return settings;
}

void SaveSettings(const TSettingsControls& controls, TIniFile& settings) {
    if (!controls.Checked(TBox::CB_S)) return;
    TIniSection values(kSection);
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) { values.WriteBool(std::string(option.key), controls.Checked(option.control)); },
        // Written as read, so a number typed past the range survives to the next start.
        [&](const TCountOption& option) {
            values.WriteInteger(std::string(option.key), controls.CountValue(option.control));
        },
        // With its box clear the stored text stays as it is.
        [&](const TTextOption& option) {
            if (controls.Checked(option.usedWith)) values.WriteString(std::string(option.key), controls.OtherText());
        },
    });
    settings.WriteSection(values);
}
