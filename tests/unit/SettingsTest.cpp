#include <gtest/gtest.h>

#include "IniFileTestStores.h"
#include "SettingsTestControls.h"
#include "settings/Settings.h"

namespace {

using Journal = std::vector<std::string>;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { file->journal = &journal; }

    // A stored file made of "key=value" lines in the section Option.
    void Store(std::initializer_list<std::string> keyLines) {
        std::string text = "[Option]\r\n";
        for (const auto& line : keyLines) text += line + "\r\n";
        file->bytes = text;
    }

    std::unique_ptr<TIniFile> Load() { return LoadSettings(controls, std::make_unique<MemoryIniFileStore>(file)); }

    Journal journal;
    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    SettingsTestControls controls{journal};
};

TEST_F(SettingsTest, WithoutTheSaveBoxStoredNothingElseIsRead) {
    const std::optional<std::string> saveBoxTexts[] = {std::nullopt, "0", "00", "$0", "", "true", "yes", "1x"};
    for (const auto& text : saveBoxTexts) {
        journal.clear();
        file = std::make_shared<MemoryFile>();
        file->journal = &journal;
        SettingsTestControls fresh(journal);
        if (text) Store({"CB_N=0", "CB_LB=1", "CB_O=1", "Other=zz", "KSimv=9", "CB_S=" + *text});

        const auto settings = LoadSettings(fresh, std::make_unique<MemoryIniFileStore>(file));

        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(journal, Journal{"read"}) << text.value_or("(no key)");
        EXPECT_EQ(fresh.checked, controls.checked);
        EXPECT_EQ(fresh.counts, controls.counts);
        EXPECT_EQ(fresh.other, kInitialOther);
    }
}

TEST_F(SettingsTest, NoFileOrAnUnreadableOneLeavesTheWindowAsItIs) {
    for (const bool exists : {false, true}) {
        journal.clear();
        if (exists) Store({"CB_S=1", "CB_LB=1"});
        file->readable = !exists;
        Load();
        EXPECT_EQ(journal, Journal{"read"});
        EXPECT_FALSE(controls.checked[2]);
    }
}

TEST_F(SettingsTest, OneReadOfTheFileThenEachBoxInTurn) {
    Store({"CB_S=1", "CB_N=0", "CB_LS=1", "CB_LB=1", "CB_RS=1", "CB_RB=1", "CB_Iskl=1", "CB_O=1", "KSimv=12",
           "KStrok=3", "Other=\xE0\xE1"});
    Load();
    const Journal expected = {
        "read",  // every key at once; CB_S decides whether any is used
        "set CB_N=0",  "set CB_LS=1", "set CB_LB=1",  "set CB_RS=1",  "set CB_RB=1",       "set CB_Iskl=1",
        "set CB_O=1",  "click CB_O",  "set CB_S=1",   "set KSimv=12", "set KStrok=3", "set Other=\xE0\xE1",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(controls.otherEnabled);
    EXPECT_EQ(file->updates, 0);
}

TEST_F(SettingsTest, SaveBoxAloneGivesTheDefaults) {
    Store({"CB_S=1"});
    Load();
    EXPECT_EQ(controls.checked, (std::array<bool, 8>{true, true, false, false, false, false, false, true}));
    EXPECT_EQ(controls.counts, (std::array<std::int32_t, 2>{5, 10}));
    EXPECT_FALSE(controls.otherEnabled);
    EXPECT_EQ(controls.other, kInitialOther);
}

TEST_F(SettingsTest, OtherIsReadOnlyWhenCbOEndsUpChecked) {
    const struct {
        const char* cbO;  // nullptr: no CB_O key
        const char* other;  // nullptr: no Other key
        bool read;
        std::string shown;
    } cases[] = {
        {"1", "xyz", true, "xyz"},
        {"1", nullptr, true, ""},  // enabled and empty
        {"1", "", true, ""},
        {"-1", "\"  \"", true, "  "},
        {"0", "xyz", false, kInitialOther},
        {nullptr, "xyz", false, kInitialOther},
        {"on", "xyz", false, kInitialOther},
    };
    for (const auto& c : cases) {
        SettingsTestControls fresh(journal);
        std::string text = "[Option]\r\nCB_S=1\r\n";
        if (c.cbO) text += std::string("CB_O=") + c.cbO + "\r\n";
        if (c.other) text += std::string("Other=") + c.other + "\r\n";
        file->bytes = text;
        file->reads = 0;

        LoadSettings(fresh, std::make_unique<MemoryIniFileStore>(file));

        EXPECT_EQ(file->reads, 1) << c.cbO << " " << c.other;
        EXPECT_EQ(fresh.other, c.shown);
        EXPECT_EQ(fresh.otherEnabled, c.read);
    }
}

// What stored texts read as: the count is passed to its field as read, the
// field itself brings it into range.
TEST_F(SettingsTest, StoredTextsAndWhatTheyReadAs) {
    const struct {
        const char* key;
        std::string stored;
        std::int32_t reads;  // the count passed on, or 1/0 for a box's state
    } cases[] = {
        {"KSimv", "0x10", 16}, {"KSimv", "$10", 16},   {"KSimv", "x10", 16}, {"KSimv", "+7", 7},
        {"KSimv", "12abc", 5}, {"KSimv", "-$10", 5},   {"KSimv", "", 5},     {"KStrok", "", 10},
        {"KSimv", "0", 0},     {"KSimv", "-3", -3},    {"KSimv", "5000", 5000}, {"KStrok", "$FFFFFFFF", -1},
        {"CB_N", "true", 1},   {"CB_LB", "true", 0},   {"CB_N", "2", 1},     {"CB_LB", "2", 1},
        {"CB_N", "-1", 1},     {"CB_LB", "-1", 1},     {"CB_N", "0", 0},     {"CB_N", "00", 0},
        {"CB_LB", "0x1", 1},   {"CB_N", "", 1},
    };
    for (const auto& c : cases) {
        SettingsTestControls fresh(journal);
        Store({"CB_S=1", std::string(c.key) + "=" + c.stored});
        LoadSettings(fresh, std::make_unique<MemoryIniFileStore>(file));

        std::int32_t got = -999;
        for (std::size_t i = 0; i < kCountNames.size(); ++i)
            if (kCountNames[i] == std::string(c.key)) got = fresh.counts[i];
        for (std::size_t i = 0; i < kBoxNames.size(); ++i)
            if (kBoxNames[i] == std::string(c.key)) got = fresh.checked[i] ? 1 : 0;
        EXPECT_EQ(got, c.reads) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsTest, NothingIsWrittenWhileTheSaveBoxIsClear) {
    file->bytes = "[Option]\r\nCB_S=1\r\n";
    auto settings = Load();
    controls.checked[7] = false;
    const auto readsAfterLoad = file->reads;
    SaveSettings(controls, *settings);
    EXPECT_EQ(file->reads, readsAfterLoad);
    EXPECT_EQ(file->updates, 0);
    EXPECT_EQ(*file->bytes, "[Option]\r\nCB_S=1\r\n");
}

TEST_F(SettingsTest, SaveWritesTheKeysInOrderAsTheControlsHoldThem) {
    auto settings = Load();
    controls.checked = {false, true, true, false, true, false, true, true};
    controls.counts = {2000, -5};
    controls.other = "";
    SaveSettings(controls, *settings);
    EXPECT_EQ(*file->bytes,
              "[Option]\r\nCB_N=0\r\nCB_LS=1\r\nCB_LB=1\r\nCB_RS=0\r\nCB_RB=1\r\nCB_Iskl=0\r\nCB_O=1\r\nCB_S=1\r\n"
              "KSimv=2000\r\nKStrok=-5\r\nOther=\r\n");
}

TEST_F(SettingsTest, OtherStaysAsStoredWhenCbOIsClear) {
    Store({"Other=kept", "Extra=1"});
    auto settings = Load();
    controls.checked[7] = true;  // CB_S
    controls.other = "not saved";
    SaveSettings(controls, *settings);
    EXPECT_EQ(*file->bytes,
              "[Option]\r\nOther=kept\r\nExtra=1\r\nCB_N=1\r\nCB_LS=1\r\nCB_LB=0\r\nCB_RS=0\r\nCB_RB=0\r\nCB_Iskl=0\r\n"
              "CB_O=0\r\nCB_S=1\r\nKSimv=5\r\nKStrok=10\r\n");
}

TEST_F(SettingsTest, AFailedSaveLeavesTheFileAsItWas) {
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>("[Option]\nCB_S=1\n")}) {
        file = std::make_shared<MemoryFile>();
        file->bytes = before;
        file->failingUpdate = 1;
        auto settings = Load();
        controls.checked[6] = controls.checked[7] = true;
        controls.other = "o";
        EXPECT_THROW(
            {
                try {
                    SaveSettings(controls, *settings);
                } catch (const EIniFileException& error) {
                    EXPECT_STREQ(error.what(), ("Unable to write to " + kTestIniPath).c_str());
                    throw;
                }
            },
            EIniFileException);
        EXPECT_EQ(file->updates, 1);
        EXPECT_EQ(file->bytes, before);

        // Trying again repeats the whole save; it goes through once the file takes it.
        SaveSettings(controls, *settings);
        EXPECT_EQ(file->updates, 2);
        LoadSettings(controls, std::make_unique<MemoryIniFileStore>(file));
        EXPECT_EQ(controls.other, "o");
    }
}

// A file too large for memory: the window starts as it is, and the settings
// object is there for the close, which then writes the file.
TEST_F(SettingsTest, OutOfMemoryWhileLoadingLeavesASettingsObjectForTheClose) {
    Store({"CB_S=1", "CB_LB=1"});
    file->outOfMemory = true;
    auto settings = Load();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(controls.checked[2]);
    file->outOfMemory = false;
    controls.checked[7] = true;
    SaveSettings(controls, *settings);
    EXPECT_EQ(file->updates, 1);
    EXPECT_NE(file->bytes->find("CB_S=1"), std::string::npos);
}

TEST_F(SettingsTest, WhatIsSavedComesBack) {
    std::string everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x98) everyCharacter += static_cast<char>(byte);
    const std::string others[] = {everyCharacter, " lead and trail ", "\"quoted\"", std::string(5000, '\xC6')};
    for (const auto& other : others) {
        file = std::make_shared<MemoryFile>();
        auto settings = Load();
        controls.checked = {false, false, true, true, true, true, true, true};
        controls.counts = {1024, 1};
        controls.other = other;
        SaveSettings(controls, *settings);

        SettingsTestControls next(journal);
        LoadSettings(next, std::make_unique<MemoryIniFileStore>(file));
        EXPECT_EQ(next.checked, controls.checked);
        EXPECT_EQ(next.counts, controls.counts);
        EXPECT_EQ(next.other, other);
        EXPECT_TRUE(next.otherEnabled);
    }
}

}  // namespace
