#include "settings/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Every key LoadSettings may read, so that one reading of the file finds them all.
std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    for (const TBoxKey& key : kBoxKeys) keys.emplace_back(key.name);
    for (const TCountKey& key : kCountKeys) keys.emplace_back(key.name);
    keys.emplace_back(kOtherKey);
    return keys;
}

}  // namespace

std::unique_ptr<TIniFile> LoadSettings(TSettingsControls& controls, std::unique_ptr<TIniFileStore> file) {
    auto settings = std::make_unique<TIniFile>(std::move(file));
    const TIniSection stored = settings->ReadSection(kSection, StoredKeys());
    if (!stored.ReadBool(kSaveKey.name, kSaveKey.defaultValue)) return settings;

    // Each box is set as soon as it is read, so a change of CB_O enables or
    // disables the other-characters field through its click handler.
    for (const TBoxKey& key : kBoxKeys) controls.SetChecked(key.box, stored.ReadBool(key.name, key.defaultValue));
    // Passed as stored: the count fields bring the numbers into their range.
    for (const TCountKey& key : kCountKeys)
        controls.SetCountValue(key.field, stored.ReadInteger(key.name, key.defaultValue));
    // With CB_O clear the field keeps its own text, so Other is not even read.
    if (controls.Checked(TBox::CB_O)) controls.SetOtherText(stored.ReadString(kOtherKey, ""));
    return settings;
}

void SaveSettings(const TSettingsControls& controls, TIniFile& settings) {
    if (!controls.Checked(TBox::CB_S)) return;
    TIniSection values(kSection);
    for (const TBoxKey& key : kBoxKeys) values.WriteBool(key.name, controls.Checked(key.box));
    // Written as read, so a number typed past the range survives to the next start.
    for (const TCountKey& key : kCountKeys) values.WriteInteger(key.name, controls.CountValue(key.field));
    // With CB_O clear the stored Other stays as it is.
    if (controls.Checked(TBox::CB_O)) values.WriteString(kOtherKey, controls.OtherText());
    settings.WriteSection(values);
}
