#include "settings/IniFile.h"

#include <algorithm>
#include <new>

#include "settings/IniValues.h"

namespace {

bool SameKey(const std::string& a, const std::string& b) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

EIniFileException::EIniFileException(const std::string& fileName, const std::string& reason)
    : std::runtime_error("Unable to write to " + fileName + (reason.empty() ? "" : ": " + reason)) {}

const TIniKeyValue* TIniSection::Find(const std::string& key) const {
    const auto found = std::ranges::find_if(values_, [&](const TIniKeyValue& value) { return SameKey(value.key, key); });
    return found == values_.end() ? nullptr : &*found;
}

std::string TIniSection::ReadString(const std::string& key, const std::string& defaultValue) const {
    const TIniKeyValue* found = Find(key);
    return found ? found->value : defaultValue;
}

std::int32_t TIniSection::ReadInteger(const std::string& key, std::int32_t defaultValue) const {
    return ParseIniInteger(ReadString(key, "")).value_or(defaultValue);
}

bool TIniSection::ReadBool(const std::string& key, bool defaultValue) const {
    return ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

void TIniSection::WriteString(const std::string& key, const std::string& value) {
    const auto found = std::ranges::find_if(values_, [&](const TIniKeyValue& stored) { return SameKey(stored.key, key); });
    if (found != values_.end())
        found->value = value;
    else
        values_.push_back({key, value});
}

void TIniSection::WriteInteger(const std::string& key, std::int32_t value) { WriteString(key, IniIntegerText(value)); }

void TIniSection::WriteBool(const std::string& key, bool value) { WriteString(key, IniBoolText(value)); }

TIniFile::TIniFile(std::unique_ptr<TIniFileStore> store) : store_(std::move(store)), fileName_(store_->FileName()) {}

TIniSection TIniFile::ReadSection(const std::string& section, std::span<const std::string> keys) const {
    TIniSection result(section);
    try {
        const auto text = store_->Read();
        if (!text) return result;
        const auto values = FindIniValues(*text, section, keys);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (values[i]) result.WriteString(keys[i], *values[i]);
    } catch (const std::bad_alloc&) {
        return TIniSection(section);  // a file too large to hold is as good as unreadable
    }
    return result;
}

void TIniFile::WriteSection(const TIniSection& values) {
    bool written = false;
    try {
        written = store_->Update(
            [&](const std::string& current) { return WithIniValues(current, values.Name(), values.Values()); });
    } catch (const std::bad_alloc&) {
        // The store writes nothing before the new content is whole, so the file is as it was.
    } catch (const EIniLineBreakInValue& error) {
        throw EIniFileException(fileName_, error.what());
    }
    if (!written) throw EIniFileException(fileName_);
}
