// The settings code against Windows' own profile functions
// (GetPrivateProfileStringA, WritePrivateProfileStringA) on a table of
// awkward files, with the system code page 1251 as on Russian Windows: what
// each reads, and what each leaves for the other to read after writing a
// value. Every difference is either one we chose (docs/settings.md)
// or a fault.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/IniEncoding.h"
#include "settings/IniFile.h"
#include "win/WindowsIniFile.h"

namespace {

constexpr char kMissing[] = "<missing>";
constexpr DWORD kBuffer = 1 << 16;

struct AwkwardFile {
    const char* name;
    std::string bytes;
};

std::string Utf16(std::string_view cp1251) { return "\xFF\xFE" + EncodeIniText(TIniForm::Utf16Le, cp1251); }

const std::vector<AwkwardFile>& Files() {
    static const std::vector<AwkwardFile> files = {
        {"blanks around = and names", "  [ Option ]  \r\n  CB_N  =  1  \r\n\tKSimv\t=\t7\t\r\n"},
        {"quoted values", "[Option]\r\nOther=\"  a b  \"\r\nCB_N='1'\r\nKSimv=\"7\r\nX=\"\"\r\n"},
        {"comments", "; c\r\n[Option]\r\n;Other=commented\r\nCB_N=1 ; trailing\r\n# X=1\r\n"},
        {"duplicate sections and keys",
         "[Option]\r\nCB_N=1\r\nCB_N=2\r\n[Next]\r\nX=1\r\n[Option]\r\nOther=second\r\nCB_N=3\r\n"},
        {"names in another case", "[OPTION]\r\ncb_n=1\r\nOTHER=x\r\n"},
        {"lines without =", "[Option]\r\nOther\r\nCB_N=1\r\nKSimv\r\n"},
        {"no final line end", "[Option]\r\nCB_N=1\r\nOther=last"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Option]\r\nOther=\xD0\xB0\xD0\xB1\r\nCB_N=1\r\n"},
        {"UTF-16 LE mark", Utf16("[Option]\r\nOther=\xE0\xE1\r\nCB_N=1\r\n")},
        {"CR-only line ends", "[Option]\rCB_N=1\rOther=x\r[Next]\rX=2\r"},
        {"LF-only line ends", "[Option]\nCB_N=1\nOther=x\n[Next]\nX=2\n"},
        {"header without ]", "[Option\r\nCB_N=1\r\n"},
        {"cp1251 value", "[Option]\r\nOther=\xE0\xE1\xB8 \x98\r\n"},
        {"key before any section", "Other=x\r\n[Option]\r\nCB_N=1\r\n"},
    };
    return files;
}

const std::vector<std::pair<std::string, std::string>> kQueries = {
    {"Option", "CB_N"}, {"Option", "KSimv"}, {"Option", "Other"}, {"Option", "X"},
    {"option", "other"}, {"Next", "X"},
};

// Differences we chose, by file and query (see docs/settings.md).
// None remain in what either side reads or leaves for the other to read.
const std::set<std::string> kChosen = {};

class ProfileDifferential : public ::testing::Test {
protected:
    void SetUp() override {
        // Under another code page the comparison would pass without comparing what it is for.
        ASSERT_EQ(GetACP(), 1251u) << "needs the system code page 1251: run it with LANG=ru_RU.UTF-8, "
                                      "on a host where that locale is installed";
        char temp[MAX_PATH + 1];
        GetTempPathA(MAX_PATH + 1, temp);
        folder = std::string(temp) + "vantrel profile " + std::to_string(GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A file of its own per use: the platform caches what it read of a file.
    std::string Put(const std::string& bytes) {
        const std::string path = folder + "f" + std::to_string(++files) + ".ini";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string PlatformRead(const std::string& path, const std::string& section, const std::string& key) {
        std::string buffer(kBuffer, '\0');
        const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer.data(), kBuffer,
                                                      path.c_str());
        buffer.resize(length);
        return buffer;
    }

    static std::string OurRead(const std::string& path, const std::string& section, const std::string& key) {
        TIniFile ini(std::make_unique<win::WindowsIniFile>(std::filesystem::path(path).wstring()));
        return ini.ReadSection(section, {&key, 1}).ReadString(key, kMissing);
    }

    void Compare(const std::string& what, const std::string& ours, const std::string& platform) {
        ++compared;
        if (ours == platform) return;
        differences.push_back(what);
        std::cout << "  differs: " << what << ": ours [" << ours << "] platform [" << platform << "]\n";
    }

    std::string folder;
    int files = 0;
    int compared = 0;
    std::vector<std::string> differences;
};

TEST_F(ProfileDifferential, AwkwardFilesReadAndWriteAsThePlatformDoes) {
    const std::string written = "new \xE0\xE1";
    for (const AwkwardFile& file : Files()) {
        for (const auto& [section, key] : kQueries) {
            const std::string path = Put(file.bytes);
            Compare(std::string(file.name) + " / read " + section + "." + key, OurRead(path, section, key),
                    PlatformRead(Put(file.bytes), section, key));
        }
        // A value written by each, then read by the platform.
        const std::string ours = Put(file.bytes);
        TIniFile ini(std::make_unique<win::WindowsIniFile>(std::filesystem::path(ours).wstring()));
        TIniSection values("Option");
        values.WriteString("Other", written);
        values.WriteString("CB_N", "0");
        ini.WriteSection(values);
        const std::string platform = Put(file.bytes);
        ASSERT_TRUE(WritePrivateProfileStringA("Option", "Other", written.c_str(), platform.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Option", "CB_N", "0", platform.c_str()));
        for (const auto& [section, key] : kQueries) {
            std::ifstream in(ours, std::ios::binary);
            const std::string oursBytes((std::istreambuf_iterator<char>(in)), {});
            Compare(std::string(file.name) + " / written, read " + section + "." + key,
                    PlatformRead(Put(oursBytes), section, key), PlatformRead(platform, section, key));
        }
    }
    std::cout << compared << " comparisons over " << Files().size() << " files, " << differences.size()
              << " differences\n";
    for (const auto& difference : differences) EXPECT_TRUE(kChosen.contains(difference)) << difference;
}

}  // namespace
