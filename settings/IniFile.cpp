#include "settings/IniFile.h"

#include "settings/IniText.h"
#include "settings/IniValues.h"

EIniFileException::EIniFileException(const std::string& fileName)
    : std::runtime_error("Unable to write to " + fileName) {}

TIniFile::TIniFile(std::unique_ptr<TIniFileStore> store) : store_(std::move(store)), fileName_(store_->FileName()) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const auto text = store_->Read();
    if (!text) return defaultValue;
    return FindIniValue(*text, section, key).value_or(defaultValue);
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    return ParseIniInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    const bool written = store_->Update(
        [&](const std::string& current) { return WithIniValue(current, section, key, value); });
    if (!written) throw EIniFileException(fileName_);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    WriteString(section, key, IniIntegerText(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, IniBoolText(value));
}
