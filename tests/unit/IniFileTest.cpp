#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "IniFileTestStores.h"
#include "settings/IniFile.h"

namespace {

class IniFileInMemory : public ::testing::Test {
protected:
    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    TIniFile ini{std::make_unique<MemoryIniFileStore>(file)};
};

TEST_F(IniFileInMemory, CreatingTouchesNoFile) {
    EXPECT_EQ(ini.FileName(), kTestIniPath);
    EXPECT_EQ(file->reads + file->updates, 0);
}

TEST_F(IniFileInMemory, EveryReadAndWriteGoesToTheFile) {
    file->bytes = "[Option]\r\nKSimv=7\r\n";
    EXPECT_EQ(ini.ReadInteger("Option", "KSimv", 5), 7);
    file->bytes = "[Option]\r\nKSimv=9\r\nOther=x\r\n";  // changed by someone else
    EXPECT_EQ(ini.ReadInteger("Option", "KSimv", 5), 9);
    ini.WriteString("Option", "KStrok", "3");
    EXPECT_EQ(*file->bytes, "[Option]\r\nKSimv=9\r\nOther=x\r\nKStrok=3\r\n");
    EXPECT_EQ(file->reads, 2);
    EXPECT_EQ(file->updates, 1);
}

TEST_F(IniFileInMemory, TypedReadsAndWrites) {
    file->bytes = "[Option]\r\nA=$FFFFFFFF\r\nB=junk\r\nC=\" 12\"\r\nD=0\r\nE=-1\r\nF=true\r\n";
    EXPECT_EQ(ini.ReadInteger("Option", "A", 5), -1);
    EXPECT_EQ(ini.ReadInteger("Option", "B", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Option", "C", 5), 12);  // quotes off, then leading blanks skipped
    EXPECT_EQ(ini.ReadInteger("Option", "Missing", -8), -8);
    EXPECT_FALSE(ini.ReadBool("Option", "D", true));
    EXPECT_TRUE(ini.ReadBool("Option", "E", false));
    EXPECT_TRUE(ini.ReadBool("Option", "F", true));
    EXPECT_FALSE(ini.ReadBool("Option", "F", false));
    EXPECT_EQ(ini.ReadString("Option", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Other", "A", "dflt"), "dflt");

    file->bytes.reset();
    ini.WriteBool("Option", "CB_N", true);
    ini.WriteBool("Option", "CB_LB", false);
    ini.WriteInteger("Option", "KSimv", -2147483647 - 1);
    ini.WriteString("Option", "Other", "");
    EXPECT_EQ(*file->bytes, "[Option]\r\nCB_N=1\r\nCB_LB=0\r\nKSimv=-2147483648\r\nOther=\r\n");
}

TEST_F(IniFileInMemory, LongValueComesBackWhole) {
    const std::string longText(70000, '\xFE');
    ini.WriteString("Option", "Other", longText);
    EXPECT_EQ(ini.ReadString("Option", "Other", ""), longText);
}

TEST_F(IniFileInMemory, UnreadableFileGivesDefaultsAndIsNotWritten) {
    file->bytes = "[Option]\r\nKSimv=7\r\n";
    file->readable = false;
    EXPECT_EQ(ini.ReadInteger("Option", "KSimv", 5), 5);
    EXPECT_THROW(ini.WriteInteger("Option", "KSimv", 8), EIniFileException);
    EXPECT_EQ(*file->bytes, "[Option]\r\nKSimv=7\r\n");
}

TEST_F(IniFileInMemory, FailedWriteNamesTheFile) {
    file->failingUpdate = 1;
    try {
        ini.WriteBool("Option", "CB_N", true);
        FAIL() << "no error";
    } catch (const EIniFileException& error) {
        EXPECT_STREQ(error.what(), "Unable to write to C:\\Program Files\\Vantrel\\Vantrel.ini");
    }
    EXPECT_FALSE(file->bytes.has_value());
}

class IniFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = folder / "Vantrel.ini";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    TIniFile Open() const { return TIniFile(std::make_unique<DiskIniFileStore>(path)); }

    void Put(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Bytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
    std::filesystem::path path;
};

TEST_F(IniFileOnDisk, FirstWriteCreatesTheFileWithCrLf) {
    TIniFile ini = Open();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ini.ReadString("Option", "Other", "none"), "none");
    ini.WriteBool("Option", "CB_S", true);
    ini.WriteString("Option", "Other", "\xC0\xE1\xE2 \"x\"");
    EXPECT_EQ(Bytes(), "[Option]\r\nCB_S=1\r\nOther=\xC0\xE1\xE2 \"x\"\r\n");
    EXPECT_EQ(Open().ReadString("Option", "Other", ""), "\xC0\xE1\xE2 \"x\"");
}

TEST_F(IniFileOnDisk, BadContentGivesDefaultsWithoutHarm) {
    std::mt19937 random(20240601);
    std::string junk(1 << 20, '\0');
    for (char& byte : junk) byte = static_cast<char>(random() & 0xFF);
    const std::string longLine(4 << 20, 'K');
    const std::string bad[] = {
        junk,
        longLine,
        "[Option]\r\nKSimv=" + longLine + "\r\n",
        "[Option]\r\nKSimv=99999999999999999999999999\r\n",
        "[Option]\r\nKSimv=-2147483649\r\n",
        std::string(100000, '['),
        std::string(100000, '\n'),
    };
    for (const auto& content : bad) {
        Put(content);
        TIniFile ini = Open();
        EXPECT_EQ(ini.ReadInteger("Option", "KSimv", 5), 5);
        ini.WriteInteger("Option", "KSimv", 12);
        EXPECT_EQ(ini.ReadInteger("Option", "KSimv", 5), 12);
    }
}

}  // namespace
