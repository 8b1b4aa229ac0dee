#pragma once
// Access to the bytes of one settings file. The Windows realisation lives in
// the Win32 layer; tests use files in memory or on disk.
#include <functional>
#include <optional>
#include <string>

class TIniFileStore {
public:
    virtual ~TIniFileStore() = default;

    // The file's full path as cp1251 text, for messages.
    virtual std::string FileName() const = 0;

    // The file's bytes, or nullopt when it is missing or cannot be read.
    virtual std::optional<std::string> Read() const = 0;

    // Replaces the file's bytes by edit(its current bytes), the empty text for
    // a missing file, which is then created. Returns false, leaving the file
    // as it was, when the file cannot be both read and written. An exception
    // from edit passes through, with the file as it was.
    virtual bool Update(const std::function<std::string(const std::string& current)>& edit) = 0;
};
