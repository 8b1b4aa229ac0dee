#include "win/IniFileStore.h"

#include <windows.h>

#include <algorithm>

#include "win/Text.h"

namespace win {

namespace {

// A settings file is a few hundred bytes; a larger file is no settings file
// of ours, and reading it whole could exhaust the memory of a 32-bit process.
constexpr ULONGLONG kMaxFileBytes = 16u << 20;
constexpr DWORD kReadChunk = 64u << 10;
constexpr DWORD kFirstPathBuffer = MAX_PATH + 1;
constexpr DWORD kLongestPath = 32768;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (Valid()) CloseHandle(handle_);
    }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

std::optional<std::string> ReadWhole(HANDLE file) {
    std::string bytes;
    char chunk[kReadChunk];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, kReadChunk, &got, nullptr)) return std::nullopt;
        if (got == 0) return bytes;
        if (bytes.size() + got > kMaxFileBytes) return std::nullopt;
        bytes.append(chunk, got);
    }
}

bool SetEnd(HANDLE file, std::size_t size) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Claims the space first, so a full disk fails before the old bytes are
// overwritten; cuts off what is left of a longer old content last.
bool WriteWhole(HANDLE file, std::size_t oldSize, const std::string& bytes) {
    if (bytes.size() > oldSize && !SetEnd(file, bytes.size())) return false;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kReadChunk));
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return SetEnd(file, bytes.size());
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

std::unique_ptr<IniFileStore> IniFileStore::BesideExecutable(std::string_view fileName) {
    std::wstring path = ExecutablePath();
    path.erase(path.find_last_of(L'\\') + 1);  // keeps the backslash; npos + 1 empties the path
    return std::make_unique<IniFileStore>(path + Widen(fileName));
}

std::string IniFileStore::FileName() const { return Narrow(path_); }

std::optional<std::string> IniFileStore::Read() const {
    const FileHandle file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    return ReadWhole(file.Get());
}

bool IniFileStore::Update(const std::function<std::string(const std::string& current)>& edit) {
    // Windows refuses to open a read-only file for writing, but Wine run by
    // root opens it anyway; the attribute is asked first so it counts on both.
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // Nobody else writes while we read and write; readers may go on.
    const FileHandle file(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    const auto current = ReadWhole(file.Get());
    if (!current) return false;
    return WriteWhole(file.Get(), current->size(), edit(*current));
}

}  // namespace win
