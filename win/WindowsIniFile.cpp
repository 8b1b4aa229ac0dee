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

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kIoChunk));
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return FlushFileBuffers(file) != FALSE;
}

// Claims the space first, so a full disk fails before the old bytes are
// overwritten; cuts off what is left of a longer old content last.
bool WriteInPlace(HANDLE file, std::size_t oldSize, const std::string& bytes) {
    if (bytes.size() > oldSize && !SetEnd(file, bytes.size())) return false;
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) && SetEnd(file, bytes.size());
}

// The new content in a file of its own beside `path`: its name; nullopt when
// the folder takes no new file; the empty name when the file took not all
// the bytes (it is removed again).
std::optional<std::wstring> WriteBeside(const std::wstring& path, const std::string& bytes) {
    std::wstring name = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    const bool written = WriteAll(file.Get(), bytes);
    file.Close();
    if (!written) {
        DeleteFileW(name.c_str());
        return std::wstring();
    }
    return name;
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
    const FileHandle file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    return ReadWhole(file.Get());
}

bool WindowsIniFile::Update(const std::function<std::string(const std::string& current)>& edit) {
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
    std::size_t oldSize = 0;
    std::string updated;
    {
        std::optional<std::string> current = exists ? ReadWhole(file.Get()) : std::string();
        if (!current) return false;
        oldSize = current->size();
        updated = edit(*current);
    }

    const std::optional<std::wstring> beside = WriteBeside(path_, updated);
    if (!beside) return exists && WriteInPlace(file.Get(), oldSize, updated);  // the folder takes no new file
    if (beside->empty()) return false;  // the disk took the new file but not its bytes
    file.Close();
    if (beforeSwap_) beforeSwap_();
    const bool swapped = exists ? ReplaceFileW(path_.c_str(), beside->c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                               nullptr, nullptr) != FALSE
                                : MoveFileExW(beside->c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    if (swapped) {
        // ReplaceFileW keeps them on Windows, but not under Wine.
        if (exists) SetFileAttributesW(path_.c_str(), attributes);
        return true;
    }
    DeleteFileW(beside->c_str());
    if (!exists) return false;
    // The old file is whole still, but something keeps it from being
    // replaced (another program holds it open): write it in place.
    const FileHandle again(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return again.Valid() && WriteInPlace(again.Get(), oldSize, updated);
}

}  // namespace win
