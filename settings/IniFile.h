#pragma once
// The settings-file class. Each load reads the file once and each save reads
// and writes it once: a value is read from a TIniSection taken from the file,
// and a save sets every key of a TIniSection in one go. Nothing else of the
// file is kept, so changes made by others in between are seen and kept.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/IniFileStore.h"
#include "settings/IniText.h"

// A write that did not reach the file. what() is the message shown to the
// user: "Unable to write to " and the file's full path, then ": " and the
// reason where one is known.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& fileName, const std::string& reason = "");
};

// Keys of one section with their values: as read from the file, or as they
// are to be written to it. Key names match without regard to ASCII case.
class TIniSection {
public:
    explicit TIniSection(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<TIniKeyValue>& Values() const { return values_; }

    // A missing key gives the default.
    std::string ReadString(const std::string& key, const std::string& defaultValue) const;
    // The value as ParseIniInteger reads it; the default when it does not parse.
    std::int32_t ReadInteger(const std::string& key, std::int32_t defaultValue) const;
    // Read as an integer (default 1 or 0): true when not 0.
    bool ReadBool(const std::string& key, bool defaultValue) const;

    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, std::int32_t value);
    void WriteBool(const std::string& key, bool value);

private:
    const TIniKeyValue* Find(const std::string& key) const;

    std::string name_;
    std::vector<TIniKeyValue> values_;
};

class TIniFile {
public:
    explicit TIniFile(std::unique_ptr<TIniFileStore> store);

    const std::string& FileName() const { return fileName_; }

    // One read of the file: the stored values of those of `keys` that
    // `section` holds. A missing file or section, and a file that cannot be
    // read or is too large for memory, give none.
    TIniSection ReadSection(const std::string& section, std::span<const std::string> keys) const;

    // One read and one write of the file: every value of `values` set in its
    // section. Throws EIniFileException, with the file as it was, when the
    // file cannot be written, or when a changed value holds a line break
    // that would end its line (the message says which key).
    void WriteSection(const TIniSection& values);

private:
    std::unique_ptr<TIniFileStore> store_;
    std::string fileName_;
};
