// The settings file on disk under Windows: what reaches the file, and that a
// file that cannot be written is left exactly as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/IniFile.h"
#include "win/IniFileStore.h"
#include "win/Text.h"

namespace {

std::string Unchanged(const std::string& current) { return current; }

class IniFileStoreTest : public ::testing::Test {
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

TEST_F(IniFileStoreTest, CreatesReplacesAndShortens) {
    win::IniFileStore store(path);
    EXPECT_EQ(store.Read(), std::nullopt);
    const std::string texts[] = {"first\r\n", std::string(200000, '\xFF'), "", "short\r\n\x98\x00z"};
    for (const auto& text : texts) {
        ASSERT_TRUE(store.Update([&](const std::string&) { return text; }));
        EXPECT_EQ(Bytes(), text);
        EXPECT_EQ(store.Read(), text);
    }
}

TEST_F(IniFileStoreTest, EditSeesTheCurrentBytes) {
    Put("[Option]\r\nA=1\r\n");
    win::IniFileStore store(path);
    std::string seen;
    ASSERT_TRUE(store.Update([&](const std::string& current) {
        seen = current;
        return current + "B=2\r\n";
    }));
    EXPECT_EQ(seen, "[Option]\r\nA=1\r\n");
    EXPECT_EQ(Bytes(), "[Option]\r\nA=1\r\nB=2\r\n");
}

TEST_F(IniFileStoreTest, FileThatCannotBeWrittenStaysAsItWas) {
    win::IniFileStore store(path);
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

    Put(std::string((16u << 20) + 1, ';'));
    EXPECT_EQ(store.Read(), std::nullopt) << "too large to be ours";
    EXPECT_FALSE(store.Update(edit));
    EXPECT_EQ(Bytes().size(), (16u << 20) + 1);

    DeleteFileW(path.c_str());
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    EXPECT_EQ(store.Read(), std::nullopt) << "a folder in the file's place";
    EXPECT_FALSE(store.Update(edit));
    EXPECT_FALSE(edited);
}

TEST_F(IniFileStoreTest, FileNameIsThePathInCp1251) {
    const std::string name = win::IniFileStore(path).FileName();
    EXPECT_NE(name.find("vantrel store \xF2\xE5\xF1\xF2 ? "), std::string::npos) << name;
    EXPECT_TRUE(name.ends_with("\\Vantrel.ini"));
}

TEST_F(IniFileStoreTest, SettingsFileKeepsCp1251BytesWhateverTheLocale) {
    std::string everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x98) everyCharacter += static_cast<char>(byte);
    TIniFile ini(std::make_unique<win::IniFileStore>(path));
    ini.WriteBool("Option", "CB_S", true);
    ini.WriteString("Option", "Other", everyCharacter);
    // It begins with a blank, which the quotes keep.
    EXPECT_EQ(Bytes(), "[Option]\r\nCB_S=1\r\nOther=\"" + everyCharacter + "\"\r\n");
    EXPECT_EQ(ini.ReadString("Option", "Other", ""), everyCharacter);

    const std::string longText(3000, '\xDF');
    ini.WriteString("Option", "Other", longText);
    EXPECT_EQ(TIniFile(std::make_unique<win::IniFileStore>(path)).ReadString("Option", "Other", ""), longText);
}

TEST_F(IniFileStoreTest, FailedWriteNamesTheFullPath) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    TIniFile ini(std::make_unique<win::IniFileStore>(path));
    try {
        ini.WriteBool("Option", "CB_N", true);
        FAIL() << "no error";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + win::Narrow(path));
    }
}

}  // namespace
