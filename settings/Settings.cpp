#include "settings/Settings.h"

#include <string>

#include "common/Overloaded.h"

namespace {

const std::string kSection = "Option";

}  // namespace

std::unique_ptr<TIniFile> LoadSettings(TSettingsControls& controls, std::unique_ptr<TIniFileStore> file) {
    auto settings = std::make_unique<TIniFile>(std::move(file));
    constexpr const TBoxOption& save = BoxOption(TBox::CB_S);
    if (!settings->ReadBool(kSection, std::string(save.key), save.defaultValue)) return settings;

    ForEachOption(Overloaded{
        // Each box is set as soon as it is read, so a change of CB_O enables
        // or disables the other-characters field through its click handler.
        [&](const TBoxOption& option) {
            controls.SetChecked(option.control, settings->ReadBool(kSection, std::string(option.key), option.defaultValue));
        },
        // Passed as stored: the count fields bring the numbers into their range.
        [&](const TCountOption& option) {
            controls.SetCountValue(option.control,
                                   settings->ReadInteger(kSection, std::string(option.key), option.defaultValue));
        },
        // With its box clear the field keeps its own text, so the key is not even read.
        [&](const TTextOption& option) {
            if (controls.Checked(option.usedWith))
                controls.SetOtherText(settings->ReadString(kSection, std::string(option.key), std::string(option.defaultValue)));
        },
    });
    return settings;
}

void SaveSettings(const TSettingsControls& controls, TIniFile& settings) {
    if (!controls.Checked(TBox::CB_S)) return;
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) { settings.WriteBool(kSection, std::string(option.key), controls.Checked(option.control)); },
        // Written as read, so a number typed past the range survives to the next start.
        [&](const TCountOption& option) {
            settings.WriteInteger(kSection, std::string(option.key), controls.CountValue(option.control));
        },
        // With its box clear the stored text stays as it is.
        [&](const TTextOption& option) {
            if (controls.Checked(option.usedWith)) settings.WriteString(kSection, std::string(option.key), controls.OtherText());
        },
    });
}
