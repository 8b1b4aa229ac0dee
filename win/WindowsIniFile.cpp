#include "win/WindowsIniFile.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <optional>

#include "win/Text.h"

namespace win {

namespace {

constexpr DWORD kIoChunk = 16u << 20;
constexpr DWORD kFirstPathBuffer = MAX_PATH + 1;
constexpr DWORD kLongestPath = 32768;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (Valid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// The whole file, however large: memory is the only limit (std::bad_alloc).
std::optional<std::string> ReadWhole(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return std::nullopt;
    if (static_cast<ULONGLONG>(size.QuadPart) >= std::string().max_size()) throw std::bad_alloc();
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kIoChunk));
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) return std::nullopt;
        if (got == 0) break;  // cut short meanwhile
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

bool SetEnd(HANDLE file, std::size_t size) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

bool WriteAll(const IniFileCalls& calls, HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kIoChunk));
        if (!calls.writeFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return FlushFileBuffers(file) != FALSE;
}

bool WriteFromStart(const IniFileCalls& calls, HANDLE file, const std::string& bytes) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(calls, file, bytes) &&
           SetEnd(file, bytes.size());
}

// Claims the space first, so a full disk fails before the old bytes are
// overwritten; cuts off what is left of a longer old content last. A disk
// that fails halfway gets the old bytes back.
bool WriteInPlace(const IniFileCalls& calls, HANDLE file, const std::string& old, const std::string& bytes) {
    if (bytes.size() > old.size() && !SetEnd(file, bytes.size())) return false;
    if (WriteFromStart(calls, file, bytes)) return true;
    WriteFromStart(calls, file, old);
    return false;
}

// While a save runs, the new content is in a file of its own beside the
// settings file until it takes the file's place, and the old file is under a
// name of its own while the swap moves it aside. Nobody else makes files of
// these names, so one found there is left by a save that was stopped.
std::wstring SavingName(const std::wstring& path) { return path + L".saving"; }
std::wstring ReplacedName(const std::wstring& path) { return path + L".replaced"; }

bool Missing(const std::wstring& name) {
    return GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool Exists(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The file's name free, the old file under the backup name and the new one
// still beside it. The backup alone is left by a save stopped after its swap,
// and then the user may have removed the file on purpose.
bool SwapStoppedHalfway(const std::wstring& path) {
    return Missing(path) && Exists(ReplacedName(path)) && Exists(SavingName(path));
}

std::optional<std::string> ReadNamed(const std::wstring& name) {
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    return ReadWhole(file.Get());
}

enum class Beside { Written, NoNewFile, Failed };

Beside WriteBeside(const IniFileCalls& calls, const std::wstring& name, const std::string& bytes) {
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return Beside::NoNewFile;
    const bool written = WriteAll(calls, file.Get(), bytes);
    file.Close();
    if (written) return Beside::Written;
    calls.deleteFile(name.c_str());
    return Beside::Failed;
}

std::wstring ExecutablePath() {
    // Grows the buffer until the whole path fits, so a path longer than
    // MAX_PATH is not cut.
    for (DWORD size = kFirstPathBuffer;; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length < size || size >= kLongestPath) {
            path.resize(length);
            return path;
        }
    }
}

}  // namespace

std::unique_ptr<WindowsIniFile> WindowsIniFile::BesideExecutable(std::string_view fileName) {
    std::wstring path = ExecutablePath();
    path.erase(path.find_last_of(L'\\') + 1);  // keeps the backslash; npos + 1 empties the path
    return std::make_unique<WindowsIniFile>(path + Widen(fileName));
}

std::string WindowsIniFile::FileName() const { return Narrow(path_); }

std::optional<std::string> WindowsIniFile::Read() const {
    return ReadNamed(SwapStoppedHalfway(path_) ? ReplacedName(path_) : path_);
}

bool WindowsIniFile::Update(const std::function<std::string(const std::string& current)>& edit) {
    const std::wstring saving = SavingName(path_);
    const std::wstring replaced = ReplacedName(path_);
    // The old file goes back to its name first.
    if (SwapStoppedHalfway(path_) && !calls_.moveFile(replaced.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH))
        return false;

    // Windows refuses to open a read-only file for writing, but Wine run by
    // root opens it anyway; the attribute is asked first so it counts on both.
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    // Opened for writing although the new content goes elsewhere: a file that
    // refuses writing fails here, and nobody else writes while we work.
    FileHandle file(exists ? CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE);
    if (exists && !file.Valid()) return false;
    const std::optional<std::string> current = exists ? ReadWhole(file.Get()) : std::string();
    if (!current) return false;
    const std::string updated = edit(*current);

    // The file is whole at its name: what a stopped save left beside it goes.
    calls_.deleteFile(replaced.c_str());
    calls_.deleteFile(saving.c_str());
    switch (WriteBeside(calls_, saving, updated)) {
        case Beside::NoNewFile: return exists && WriteInPlace(calls_, file.Get(), *current, updated);
        case Beside::Failed: return false;
        case Beside::Written: break;
    }
    file.Close();
    if (!exists) {
        if (calls_.moveFile(saving.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
        calls_.deleteFile(saving.c_str());
        return false;
    }
    const auto tookThePlace = [&] {
        SetFileAttributesW(path_.c_str(), attributes);  // ReplaceFileW keeps them on Windows, but not under Wine
        calls_.deleteFile(replaced.c_str());
        return true;
    };
    if (calls_.replaceFile(path_.c_str(), saving.c_str(), replaced.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr))
        return tookThePlace();
    // After ERROR_UNABLE_TO_REMOVE_REPLACED, and ERROR_UNABLE_TO_MOVE_REPLACEMENT
    // with a backup name, both files keep their names. After
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the old file is under the backup name
    // and the new one under its own: the old one goes back, or failing that
    // the new one takes the place. Should both moves fail, both files stay
    // for Read and the next save.
    if (!Missing(path_) || calls_.moveFile(replaced.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH)) {
        calls_.deleteFile(saving.c_str());
        return false;
    }
    return calls_.moveFile(saving.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH) && tookThePlace();
}

}  // namespace win
