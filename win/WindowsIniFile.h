#pragma once
// The settings file on a Windows disk. The path stays in UTF-16, so a folder
// whose name cp1251 cannot spell still works; the bytes of the file are
// neither converted nor interpreted here.
#include <memory>
#include <string>
#include <string_view>

#include "settings/IniFileStore.h"

namespace win {

class IniFileStore final : public TIniFileStore {
public:
    explicit IniFileStore(std::wstring path) : path_(std::move(path)) {}

    // The file named `fileName` (cp1251) in the folder of the running
    // executable, whatever the executable's own name.
    static std::unique_ptr<IniFileStore> BesideExecutable(std::string_view fileName);

    std::string FileName() const override;
    std::optional<std::string> Read() const override;
    // Writes in place and only after the whole file has been read, so a file
    // or folder that refuses writing fails before any byte changes, and the
    // file keeps its attributes and permissions.
    bool Update(const std::function<std::string(const std::string& current)>& edit) override;

private:
    std::wstring path_;
};

}  // namespace win
