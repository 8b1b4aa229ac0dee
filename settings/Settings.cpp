#include "settings/Settings.h"

#include <array>
#include <cstdint>

namespace {

const std::string kSection = "Option";

struct TBoxKey {
    TBox box;
    const char* name;
    bool defaultValue;
};

struct TCountKey {
    TCount field;
    const char* name;
    std::int32_t defaultValue;
};

// The defaults are the window's initial state, so a missing key changes nothing.
constexpr TBoxKey kSaveKey = {TBox::CB_S, "CB_S", false};
constexpr std::array<TBoxKey, 8> kBoxKeys = {{
    {TBox::CB_N, "CB_N", true},
    {TBox::CB_LS, "CB_LS", true},
    {TBox::CB_LB, "CB_LB", false},
    {TBox::CB_RS, "CB_RS", false},
    {TBox::CB_RB, "CB_RB", false},
    {TBox::CB_Iskl, "CB_Iskl", false},
    {TBox::CB_O, "CB_O", false},
    kSaveKey,
}};
constexpr std::array<TCountKey, 2> kCountKeys = {{
    {TCount::KSimv, "KSimv", 5},
    {TCount::KStrok, "KStrok", 10},
}};
constexpr const char* kOtherKey = "Other";

}  // namespace

std::unique_ptr<TIniFile> LoadSettings(TSettingsControls& controls, std::unique_ptr<TIniFileStore> file) {
    auto settings = std::make_unique<TIniFile>(std::move(file));
    if (!settings->ReadBool(kSection, kSaveKey.name, kSaveKey.defaultValue)) return settings;

    // Each box is set as soon as it is read, so a change of CB_O enables or
    // disables the other-characters field through its click handler.
    for (const TBoxKey& key : kBoxKeys)
        controls.SetChecked(key.box, settings->ReadBool(kSection, key.name, key.defaultValue));
    // Passed as stored: the count fields bring the numbers into their range.
    for (const TCountKey& key : kCountKeys)
        controls.SetCountValue(key.field, settings->ReadInteger(kSection, key.name, key.defaultValue));
    // With CB_O clear the field keeps its own text, so Other is not even read.
    if (controls.Checked(TBox::CB_O)) controls.SetOtherText(settings->ReadString(kSection, kOtherKey, ""));
    return settings;
}

void SaveSettings(const TSettingsControls& controls, TIniFile& settings) {
    if (!controls.Checked(TBox::CB_S)) return;
    for (const TBoxKey& key : kBoxKeys) settings.WriteBool(kSection, key.name, controls.Checked(key.box));
    // Written as read, so a number typed past the range survives to the next start.
    for (const TCountKey& key : kCountKeys)
        settings.WriteInteger(kSection, key.name, controls.CountValue(key.field));
    // With CB_O clear the stored Other stays as it is.
    if (controls.Checked(TBox::CB_O)) settings.WriteString(kSection, kOtherKey, controls.OtherText());
}
