// The settings file on disk under Windows: what reaches the file, that a
// file that cannot be written is left exactly as it was, and that a save
// failed or stopped at any step leaves the old or the new content.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "settings/IniFile.h"
#include "win/Text.h"
#include "win/WindowsIniFile.h"

namespace {

// What the stand-ins for the file calls do to the save under test: the error
// the swap ends in, how many writes the disk fails halfway and how many
// moves it refuses (the first ones), and the step (each call a step) at
// which the program is killed.
struct Mishap {
    DWORD swapError = 0;
    int failingWrites = 0;
    int failingMoves = 0;
    int killAt = -1;
    int steps = 0;
};
Mishap mishap;

struct Killed {};

void Step() {
    if (mishap.steps++ == mishap.killAt) throw Killed();
}

BOOL WINAPI WriteOrFail(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD wrote, LPOVERLAPPED overlapped) {
    Step();
    if (mishap.failingWrites == 0) return WriteFile(file, bytes, count, wrote, overlapped);
    --mishap.failingWrites;
    WriteFile(file, bytes, count / 2, wrote, overlapped);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// ReplaceFileW in steps, a kill possible between them, and each failure in
// the state its documentation gives.
BOOL WINAPI ReplaceOrFail(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    Step();
    switch (mishap.swapError) {
        case ERROR_UNABLE_TO_REMOVE_REPLACED:  // both files keep their names
            SetLastError(mishap.swapError);
            return FALSE;
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:  // so do both with a backup name; without, the replaced one is gone
            if (!backup) DeleteFileW(replaced);
            SetLastError(mishap.swapError);
            return FALSE;
        default:
            break;
    }
    // Without a backup name the replaced file is moved aside under a name of the system's.
    const std::wstring aside = backup ? backup : std::wstring(replaced) + L".system";
    SetFileAttributesW(replacement, GetFileAttributesW(replaced));
    if (!MoveFileExW(replaced, aside.c_str(), MOVEFILE_REPLACE_EXISTING)) return FALSE;
    if (mishap.swapError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {  // the replaced file stays under the other name
        SetLastError(mishap.swapError);
        return FALSE;
    }
    Step();
    if (!MoveFileExW(replacement, replaced, 0)) return FALSE;
    if (!backup) DeleteFileW(aside.c_str());
    return TRUE;
}

BOOL WINAPI MoveOrFail(LPCWSTR from, LPCWSTR to, DWORD flags) {
    Step();
    if (mishap.failingMoves == 0) return MoveFileExW(from, to, flags);
    --mishap.failingMoves;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL WINAPI DeleteInStep(LPCWSTR name) {
    Step();
    return DeleteFileW(name);
}

constexpr win::IniFileCalls kMishapCalls{WriteOrFail, ReplaceOrFail, MoveOrFail, DeleteInStep};

class WindowsIniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // Cyrillic and a character cp1251 has not: the path must not pass through cp1251.
        folder = std::wstring(temp) + L"vantrel store \u0442\u0435\u0441\u0442 \u4E2D " +
                 std::to_wstring(GetCurrentProcessId()) + L"\\";
        path = folder + L"Vantrel.ini";
        std::filesystem::remove_all(folder);  // left by a run that was cut short
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }

    void TearDown() override {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(folder);
    }

    void Put(const std::string& bytes, const std::wstring& name = {}) const {
        std::ofstream(std::filesystem::path(name.empty() ? path : name), std::ios::binary) << bytes;
    }

    std::string Bytes(const std::wstring& name = {}) const {
        std::ifstream in(std::filesystem::path(name.empty() ? path : name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The names in the folder other than the file's own, sorted.
    std::vector<std::wstring> Others() const {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != L"Vantrel.ini") names.push_back(entry.path().filename().wstring());
        std::ranges::sort(names);
        return names;
    }

    std::wstring folder;
    std::wstring path;
};

TEST_F(WindowsIniFileTest, CreatesReplacesAndShortens) {
    win::WindowsIniFile store(path);
    EXPECT_EQ(store.Read(), std::nullopt);
    const std::string texts[] = {"first\r\n", std::string(200000, '\xFF'), "", "short\r\n\x98\x00z"};
    for (const auto& text : texts) {
        ASSERT_TRUE(store.Update([&](const std::string&) { return text; }));
        EXPECT_EQ(Bytes(), text);
        EXPECT_EQ(store.Read(), text);
    }
}

TEST_F(WindowsIniFileTest, EditSeesTheCurrentBytes) {
    Put("[Option]\r\nA=1\r\n");
    win::WindowsIniFile store(path);
    std::string seen;
    ASSERT_TRUE(store.Update([&](const std::string& current) {
        seen = current;
        return current + "B=2\r\n";
    }));
    EXPECT_EQ(seen, "[Option]\r\nA=1\r\n");
    EXPECT_EQ(Bytes(), "[Option]\r\nA=1\r\nB=2\r\n");
}

TEST_F(WindowsIniFileTest, FileThatCannotBeWrittenStaysAsItWas) {
    win::WindowsIniFile store(path);
    const std::string content = "[Option]\r\nCB_S=1\r\n";
    bool edited = false;
    auto edit = [&](const std::string&) {
        edited = true;
        return std::string("replaced");
    };

    Put(content);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(store.Update(edit)) << "read-only file";
    EXPECT_EQ(store.Read(), content);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    {
        const HANDLE locked = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(locked, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(store.Update(edit)) << "file opened by another without sharing";
        EXPECT_EQ(store.Read(), std::nullopt);
        CloseHandle(locked);
    }
    EXPECT_EQ(Bytes(), content);

    DeleteFileW(path.c_str());
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    EXPECT_EQ(store.Read(), std::nullopt) << "a folder in the file's place";
    EXPECT_FALSE(store.Update(edit));
    EXPECT_FALSE(edited);
}

TEST_F(WindowsIniFileTest, FileNameIsThePathInCp1251) {
    const std::string name = win::WindowsIniFile(path).FileName();
    EXPECT_NE(name.find("vantrel store \xF2\xE5\xF1\xF2 ? "), std::string::npos) << name;
    EXPECT_TRUE(name.ends_with("\\Vantrel.ini"));
}

TEST_F(WindowsIniFileTest, SettingsFileKeepsCp1251BytesWhateverTheLocale) {
    std::string everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x98) everyCharacter += static_cast<char>(byte);
    TIniFile ini(std::make_unique<win::WindowsIniFile>(path));
    TIniSection values("Option");
    values.WriteBool("CB_S", true);
    values.WriteString("Other", everyCharacter);
    ini.WriteSection(values);
    // It begins with a blank, which the quotes keep.
    EXPECT_EQ(Bytes(), "[Option]\r\nCB_S=1\r\nOther=\"" + everyCharacter + "\"\r\n");
    const std::string other = "Other";
    EXPECT_EQ(ini.ReadSection("Option", std::span(&other, 1)).ReadString(other, ""), everyCharacter);
}

TEST_F(WindowsIniFileTest, FailedWriteNamesTheFullPath) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    TIniFile ini(std::make_unique<win::WindowsIniFile>(path));
    try {
        ini.WriteSection(TIniSection("Option"));
        FAIL() << "no error";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + win::Narrow(path));
    }
}

TEST_F(WindowsIniFileTest, LargeFileIsReadAndWrittenWhole) {
    std::string large(17u << 20, '\n');
    large += "[Option]\nCB_S=1";
    Put(large);
    win::WindowsIniFile store(path);
    EXPECT_EQ(store.Read(), large);
    ASSERT_TRUE(store.Update([](const std::string& current) { return current + "\n"; }));
    EXPECT_EQ(Bytes(), large + "\n");
}

TEST_F(WindowsIniFileTest, SwapKeepsTheFileAttributes) {
    Put("[Option]\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    win::WindowsIniFile store(path);
    ASSERT_TRUE(store.Update([](const std::string&) { return std::string("[Option]\r\nA=1\r\n"); }));
    EXPECT_EQ(Bytes(), "[Option]\r\nA=1\r\n");
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Where no new file can be made beside it (here a folder stands in the new
// file's place), the file is written in place; with no file there, nothing.
TEST_F(WindowsIniFileTest, FolderThatTakesNoNewFileIsWrittenInPlace) {
    const std::wstring beside = path + L".saving";
    ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
    win::WindowsIniFile store(path);
    EXPECT_FALSE(store.Update([](const std::string&) { return std::string("new"); }));
    EXPECT_EQ(store.Read(), std::nullopt);
    Put("a long old content\r\n");
    EXPECT_TRUE(store.Update([](const std::string&) { return std::string("short"); }));
    EXPECT_EQ(Bytes(), "short");
    RemoveDirectoryW(beside.c_str());
}

}  // namespace

namespace {

// The user's own files beside the settings file (sorted), which a save never touches.
const std::vector<std::wstring> kUsersFiles = {L"Vantrel.ini.bak", L"Vantrel.ini.new", L"Vantrel.ini.old",
                                               L"Vantrel.ini.tmp"};

// A save that fails or is killed at any step leaves the old or the new
// content to read, and the next save starts from what was read and leaves
// none of its own files behind.
TEST_F(WindowsIniFileTest, SaveCutShortAtAnyStepLeavesTheOldOrTheNewContent) {
    struct Case {
        const char* what;
        bool fileExists;
        DWORD swapError;
        int failingWrites;
        int failingMoves;
        bool saved;  // when not killed
    };
    const Case cases[] = {
        {"first save", false, 0, 0, 0, true},
        {"first save, the disk fails the write", false, 0, 1, 0, false},
        {"first save, the move refused", false, 0, 0, 1, false},
        {"swap", true, 0, 0, 0, true},
        {"swap, the disk fails the write", true, 0, 1, 0, false},
        {"swap fails: replaced file not removed", true, ERROR_UNABLE_TO_REMOVE_REPLACED, 0, 0, false},
        {"swap fails: replacement not moved", true, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 0, 0, false},
        {"swap fails: replacement not moved after the replaced one", true, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 0, 0,
         false},
        {"swap fails after the replaced one moved, and it cannot go back", true, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 0,
         1, true},
        {"swap fails after the replaced one moved, and neither can move", true, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 0,
         2, false},
    };
    const std::string old = "; mine\r\n[Option]\r\nCB_S=1\r\n";
    const std::string updated = "[Option]\r\nCB_S=1\r\nCB_N=0\r\n";
    for (const Case& c : cases) {
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(testing::Message() << c.what << ", killed at step " << killAt);
            std::filesystem::remove_all(folder);
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
            for (const auto& name : kUsersFiles) Put("user's", folder + name);
            if (c.fileExists) Put(old);
            const std::optional<std::string> before = c.fileExists ? std::optional(old) : std::nullopt;

            mishap = {c.swapError, c.failingWrites, c.failingMoves, killAt};
            win::WindowsIniFile store(path, kMishapCalls);
            bool saved = false;
            bool killed = false;
            try {
                saved = store.Update([&](const std::string&) { return updated; });
            } catch (const Killed&) {
                killed = true;
            }
            const std::optional<std::string> now = store.Read();
            EXPECT_TRUE(now == before || now == updated) << now.value_or("(none)");
            if (!killed) {
                EXPECT_EQ(saved, c.saved);
                EXPECT_EQ(now, saved ? std::optional(updated) : before);
            }

            win::WindowsIniFile next(path);
            ASSERT_TRUE(next.Update([](const std::string& current) { return current + "X=1\r\n"; }));
            EXPECT_EQ(Bytes(), now.value_or("") + "X=1\r\n");
            EXPECT_EQ(Others(), kUsersFiles);
            for (const auto& name : kUsersFiles) EXPECT_EQ(Bytes(folder + name), "user's");
            if (!killed) break;
        }
    }
}

// A save stopped after its swap leaves the old file under the backup name
// until the next save; a user who removes the settings file meanwhile starts
// afresh and does not get the old content back.
TEST_F(WindowsIniFileTest, RemovedFileIsNotBroughtBackFromAStoppedSave) {
    Put("old", path + L".replaced");
    win::WindowsIniFile store(path);
    EXPECT_EQ(store.Read(), std::nullopt);
    ASSERT_TRUE(store.Update([](const std::string& current) { return current + "new"; }));
    EXPECT_EQ(Bytes(), "new");
    EXPECT_TRUE(Others().empty());
}

// Where the folder takes no new file, the file is written in place; when the
// disk fails that write halfway, the old content is put back.
TEST_F(WindowsIniFileTest, FailedWriteInPlacePutsTheOldContentBack) {
    ASSERT_TRUE(CreateDirectoryW((path + L".saving").c_str(), nullptr));
    for (const std::string updated : {"short", "a new content longer than the old one\r\n"}) {
        SCOPED_TRACE(updated);
        const std::string old = "an old content\r\n";
        Put(old);
        mishap = {0, 1};
        win::WindowsIniFile store(path, kMishapCalls);
        EXPECT_FALSE(store.Update([&](const std::string&) { return updated; }));
        EXPECT_EQ(Bytes(), old);
    }
}

}  // namespace
