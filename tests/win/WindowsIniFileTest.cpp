// The settings file on disk under Windows: what reaches the file, and that a
// file that cannot be written is left exactly as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "settings/IniFile.h"
#include "win/WindowsIniFile.h"
#include "win/Text.h"

namespace {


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
        DeleteFileW(path.c_str());
        RemoveDirectoryW(path.c_str());
        RemoveDirectoryW(folder.c_str());
    }

    void Put(const std::string& bytes) const {
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    }

    std::string Bytes() const {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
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

// A program killed between writing the new content and swapping it in (the
// hook throws, as the end of the process would stop it) leaves the old file
// whole; the next save goes through.
TEST_F(WindowsIniFileTest, KilledBeforeTheSwapLeavesTheOldFileWhole) {
    const std::string old = "; mine\r\n[Option]\r\nCB_S=1\r\n";
    Put(old);
    struct Killed {};
    win::WindowsIniFile dying(path, [] { throw Killed(); });
    EXPECT_THROW(dying.Update([](const std::string&) { return std::string("new"); }), Killed);
    EXPECT_EQ(Bytes(), old);

    win::WindowsIniFile store(path);
    ASSERT_TRUE(store.Update([](const std::string& current) { return current + "X=1\r\n"; }));
    EXPECT_EQ(Bytes(), old + "X=1\r\n");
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
    const std::wstring beside = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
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
