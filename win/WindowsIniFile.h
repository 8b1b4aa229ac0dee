#pragma once
// The settings file on a Windows disk. The path stays in UTF-16, so a folder
// whose name cp1251 cannot spell still works; the bytes of the file are
// neither converted nor interpreted here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "settings/IniFileStore.h"

namespace win {

class WindowsIniFile final : public TIniFileStore {
public:
    // `beforeSwap` runs when the new content is written and flushed beside the
    // file, just before it takes the file's place: tests stop there to see
    // what a program killed at that moment leaves.
    explicit WindowsIniFile(std::wstring path, std::function<void()> beforeSwap = {})
        : path_(std::move(path)), beforeSwap_(std::move(beforeSwap)) {}

    // The file named `fileName` (cp1251) in the folder of the running
    // executable, whatever the executable's own name.
    static std::unique_ptr<WindowsIniFile> BesideExecutable(std::string_view fileName);

    std::string FileName() const override;
    std::optional<std::string> Read() const override;
    // Writes the new content to a file of its own in the same folder, flushes
    // it and swaps it in with ReplaceFileW, which keeps the old file's
    // attributes and security; until the swap the old file is whole. Where
    // the folder takes no new file, the file is written in place. A file or
    // folder that refuses writing fails before any byte changes.
    bool Update(const std::function<std::string(const std::string& current)>& edit) override;

private:
    std::wstring path_;
    std::function<void()> beforeSwap_;
};

}  // namespace win
