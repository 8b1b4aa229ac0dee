#pragma once
// The settings-file class: reads and writes single values of an INI file.
// It keeps nothing but its store: every read and every write goes to the
// file at that moment, so changes made by others in between are seen and kept.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "settings/IniFileStore.h"

// A write that did not reach the file. what() is the message shown to the
// user: "Unable to write to " and the file's full path.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& fileName);
};

class TIniFile {
public:
    explicit TIniFile(std::unique_ptr<TIniFileStore> store);

    const std::string& FileName() const { return fileName_; }

    // A missing file, section or key gives the default; so does a file that
    // cannot be read.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // The value as ParseIniInteger reads it; the default when it does not parse.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
    // Read as an integer (default 1 or 0): true when not 0.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Each throws EIniFileException when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::unique_ptr<TIniFileStore> store_;
    std::string fileName_;
};
