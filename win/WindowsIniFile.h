#pragma once
// The settings file on a Windows disk. The path stays in UTF-16, so a folder
// whose name cp1251 cannot spell still works; the bytes of the file are
// neither converted nor interpreted here.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "settings/IniFileStore.h"

namespace win {

// The calls by which a save changes the disk. Tests put stand-ins in their
// place to fail a save, or stop it as the end of the process would, at each
// step and see what it leaves.
struct IniFileCalls {
    decltype(&::WriteFile) writeFile = ::WriteFile;
    decltype(&::ReplaceFileW) replaceFile = ::ReplaceFileW;
    decltype(&::MoveFileExW) moveFile = ::MoveFileExW;
    decltype(&::DeleteFileW) deleteFile = ::DeleteFileW;
};

class WindowsIniFile final : public TIniFileStore {
public:
    explicit WindowsIniFile(std::wstring path, IniFileCalls calls = {}) : path_(std::move(path)), calls_(calls) {}

    // The file named `fileName` (cp1251) in the folder of the running
    // executable, whatever the executable's own name.
    static std::unique_ptr<WindowsIniFile> BesideExecutable(std::string_view fileName);

    std::string FileName() const override;
    // The file's bytes or, where a save stopped in the middle of the swap left
    // no file, the old content under the name the swap gave it.
    std::optional<std::string> Read() const override;
    // Writes the new content to a file of its own in the same folder, flushes
    // it and swaps it in with ReplaceFileW, which keeps the old file's
    // attributes and security. Whatever fails or stops, the old file or the
    // new one is at the file's name or, for a swap stopped halfway, the old
    // one under the backup name, which the next save moves back; the next
    // save also removes what a stopped one left. Where the folder takes no new
    // file, the file is written in place, and a stop in the middle of that
    // write can leave it part new, part old. A file or folder that refuses
    // writing fails before any byte changes.
    bool Update(const std::function<std::string(const std::string& current)>& edit) override;

private:
    std::wstring path_;
    IniFileCalls calls_;
};

}  // namespace win
