#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <vector>

#include "IniFileTestStores.h"
#include "settings/IniFile.h"

namespace {

// Reads one key through a section read of its own.
std::string ReadOne(const TIniFile& ini, const std::string& section, const std::string& key, const std::string& dflt) {
    return ini.ReadSection(section, std::span(&key, 1)).ReadString(key, dflt);
}

void WriteOne(TIniFile& ini, const std::string& section, const std::string& key, const std::string& value) {
    TIniSection values(section);
    values.WriteString(key, value);
    ini.WriteSection(values);
}

class IniFileInMemory : public ::testing::Test {
protected:
    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    TIniFile ini{std::make_unique<MemoryIniFileStore>(file)};
};

TEST_F(IniFileInMemory, CreatingTouchesNoFile) {
    EXPECT_EQ(ini.FileName(), kTestIniPath);
    EXPECT_EQ(file->reads + file->updates, 0);
}

TEST_F(IniFileInMemory, OneReadForASectionOneUpdateForAllItsKeys) {
    file->bytes = "[Option]\r\nKSimv=7\r\nkstrok=8\r\n";
    const std::vector<std::string> keys = {"KSimv", "KStrok", "Other"};
    const TIniSection stored = ini.ReadSection("Option", keys);
    EXPECT_EQ(file->reads, 1);
    EXPECT_EQ(stored.ReadInteger("ksimv", 5), 7);
    EXPECT_EQ(stored.ReadInteger("KStrok", 5), 8);
    EXPECT_EQ(stored.ReadString("Other", "none"), "none");

    file->bytes = "[Option]\r\nKSimv=9\r\nOther=x\r\n";  // changed by someone else meanwhile
    TIniSection values("Option");
    values.WriteString("KStrok", "3");
    values.WriteString("KSimv", "1");
    values.WriteString("kstrok", "4");  // the same key again: the last value counts
    ini.WriteSection(values);
    EXPECT_EQ(*file->bytes, "[Option]\r\nKSimv=1\r\nOther=x\r\nKStrok=4\r\n");
    EXPECT_EQ(file->reads, 1);
    EXPECT_EQ(file->updates, 1);
}

TEST_F(IniFileInMemory, TypedReadsAndWrites) {
    file->bytes = "[Option]\r\nA=$FFFFFFFF\r\nB=junk\r\nC=\" 12\"\r\nD=0\r\nE=-1\r\nF=true\r\n";
    const std::vector<std::string> keys = {"A", "B", "C", "D", "E", "F"};
    const TIniSection stored = ini.ReadSection("Option", keys);
    EXPECT_EQ(stored.ReadInteger("A", 5), -1);
    EXPECT_EQ(stored.ReadInteger("B", 5), 5);
    EXPECT_EQ(stored.ReadInteger("C", 5), 12);  // quotes off, then leading blanks skipped
    EXPECT_EQ(stored.ReadInteger("Missing", -8), -8);
    EXPECT_FALSE(stored.ReadBool("D", true));
    EXPECT_TRUE(stored.ReadBool("E", false));
    EXPECT_TRUE(stored.ReadBool("F", true));
    EXPECT_FALSE(stored.ReadBool("F", false));
    EXPECT_EQ(stored.ReadString("Missing", "dflt"), "dflt");
    EXPECT_EQ(ReadOne(ini, "Other", "A", "dflt"), "dflt");

    file->bytes.reset();
    TIniSection values("Option");
    values.WriteBool("CB_N", true);
    values.WriteBool("CB_LB", false);
    values.WriteInteger("KSimv", -2147483647 - 1);
    values.WriteString("Other", "");
    ini.WriteSection(values);
    EXPECT_EQ(*file->bytes, "[Option]\r\nCB_N=1\r\nCB_LB=0\r\nKSimv=-2147483648\r\nOther=\r\n");
}

TEST_F(IniFileInMemory, LongValueComesBackWhole) {
    const std::string longText(70000, '\xFE');
    WriteOne(ini, "Option", "Other", longText);
    EXPECT_EQ(ReadOne(ini, "Option", "Other", ""), longText);
}

TEST_F(IniFileInMemory, UnreadableFileGivesDefaultsAndIsNotWritten) {
    file->bytes = "[Option]\r\nKSimv=7\r\n";
    file->readable = false;
    EXPECT_EQ(ReadOne(ini, "Option", "KSimv", "5"), "5");
    EXPECT_THROW(WriteOne(ini, "Option", "KSimv", "8"), EIniFileException);
    EXPECT_EQ(*file->bytes, "[Option]\r\nKSimv=7\r\n");
}

TEST_F(IniFileInMemory, FileTooLargeForMemoryReadsAsUnreadableAndIsNotWritten) {
    file->bytes = "[Option]\r\nKSimv=7\r\n";
    file->outOfMemory = true;
    EXPECT_EQ(ReadOne(ini, "Option", "KSimv", "5"), "5");
    EXPECT_THROW(WriteOne(ini, "Option", "KSimv", "8"), EIniFileException);
    EXPECT_EQ(*file->bytes, "[Option]\r\nKSimv=7\r\n");
}

TEST_F(IniFileInMemory, FailedWriteNamesTheFile) {
    file->failingUpdate = 1;
    try {
        WriteOne(ini, "Option", "CB_N", "1");
        FAIL() << "no error";
    } catch (const EIniFileException& error) {
        EXPECT_STREQ(error.what(), "Unable to write to C:\\Program Files\\Vantrel\\Vantrel.ini");
    }
    EXPECT_FALSE(file->bytes.has_value());
}

TEST_F(IniFileInMemory, SectionWrittenAsReadLeavesTheFileAsItWas) {
    const std::string before = "[Option]\nCB_S=1\nCB_O=1\nOther=ab\rcd\n";
    file->bytes = before;
    const std::vector<std::string> keys = {"CB_S", "CB_O", "Other"};
    const TIniSection stored = ini.ReadSection("Option", keys);
    EXPECT_EQ(stored.ReadString("Other", ""), "ab\rcd");
    ini.WriteSection(stored);
    EXPECT_EQ(*file->bytes, before);
}

TEST_F(IniFileInMemory, ValueThatALineBreakWouldCutIsRefusedBeforeAnyWrite) {
    const std::string before = "[Option]\rCB_S=1\rOther=ab\r";
    file->bytes = before;
    TIniSection values("Option");
    values.WriteBool("CB_N", true);
    values.WriteString("Other", "ab\rcd");
    try {
        ini.WriteSection(values);
        FAIL() << "written";
    } catch (const EIniFileException& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to write to C:\\Program Files\\Vantrel\\Vantrel.ini: the value of Other holds a line break");
    }
    EXPECT_EQ(*file->bytes, before);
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
    EXPECT_EQ(ReadOne(ini, "Option", "Other", "none"), "none");
    TIniSection values("Option");
    values.WriteBool("CB_S", true);
    values.WriteString("Other", "\xC0\xE1\xE2 \"x\"");
    ini.WriteSection(values);
    EXPECT_EQ(Bytes(), "[Option]\r\nCB_S=1\r\nOther=\xC0\xE1\xE2 \"x\"\r\n");
    EXPECT_EQ(ReadOne(Open(), "Option", "Other", ""), "\xC0\xE1\xE2 \"x\"");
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
        const std::vector<std::string> keys = {"KSimv"};
        EXPECT_EQ(ini.ReadSection("Option", keys).ReadInteger("KSimv", 5), 5);
        WriteOne(ini, "Option", "KSimv", "12");
        EXPECT_EQ(ini.ReadSection("Option", keys).ReadInteger("KSimv", 5), 12);
    }
}

}  // namespace
