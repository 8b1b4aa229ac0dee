#include <gtest/gtest.h>

#include "IniFileTestStores.h"
#include "OptionSetPrinting.h"
#include "common/Overloaded.h"
#include "settings/Settings.h"

namespace {

using Journal = std::vector<std::string>;

// The choices with the save box ticked, the rest the defaults.
TOptionSet Saving() {
    TOptionSet options;
    options.CB_S = true;
    return options;
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { file->journal = &journal; }

    // A stored file made of "key=value" lines in the section Option.
    void Store(std::initializer_list<std::string> keyLines) {
        std::string text = "[Option]\r\n";
        for (const auto& line : keyLines) text += line + "\r\n";
        file->bytes = text;
    }

    TStoredSettings Load() { return LoadSettings(std::make_unique<MemoryIniFileStore>(file)); }

    Journal journal;
    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
};

TEST_F(SettingsTest, WithoutTheSaveBoxStoredNothingElseIsRead) {
    const std::optional<std::string> saveBoxTexts[] = {std::nullopt, "0", "00", "$0", "", "true", "yes", "1x"};
    for (const auto& text : saveBoxTexts) {
        journal.clear();
        file = std::make_shared<MemoryFile>();
        file->journal = &journal;
        if (text) Store({"CB_N=0", "CB_LB=1", "CB_O=1", "Other=zz", "KSimv=9", "CB_S=" + *text});

        const TStoredSettings loaded = Load();

        ASSERT_NE(loaded.file, nullptr);
        EXPECT_EQ(journal, Journal{"read"}) << text.value_or("(no key)");
        EXPECT_EQ(loaded.options, std::nullopt);
    }
}

TEST_F(SettingsTest, NoFileOrAnUnreadableOneGivesNoChoices) {
    for (const bool exists : {false, true}) {
        journal.clear();
        if (exists) Store({"CB_S=1", "CB_LB=1"});
        file->readable = !exists;
        const TStoredSettings loaded = Load();
        EXPECT_EQ(journal, Journal{"read"});
        EXPECT_EQ(loaded.options, std::nullopt);
    }
}

TEST_F(SettingsTest, OneReadOfTheFileGivesEveryChoice) {
    Store({"CB_S=1", "CB_N=0", "CB_LS=1", "CB_LB=1", "CB_RS=1", "CB_RB=1", "CB_Iskl=1", "CB_O=1", "KSimv=12",
           "KStrok=3", "Other=\xE0\xE1"});
    const TStoredSettings loaded = Load();
    TOptionSet expected;
    expected.CB_N = false;
    expected.CB_LS = expected.CB_LB = expected.CB_RS = expected.CB_RB = expected.CB_Iskl = true;
    expected.CB_O = expected.CB_S = true;
    expected.KSimv = 12;
    expected.KStrok = 3;
    expected.Other = "\xE0\xE1";
    EXPECT_EQ(journal, Journal{"read"});  // every key at once
    EXPECT_EQ(loaded.options, expected);
    EXPECT_EQ(file->updates, 0);
}

TEST_F(SettingsTest, SaveBoxAloneGivesTheDefaults) {
    Store({"CB_S=1"});
    EXPECT_EQ(Load().options, Saving());
}

TEST_F(SettingsTest, OtherIsReadOnlyWhenCbOIsStoredTicked) {
    const struct {
        const char* cbO;  // nullptr: no CB_O key
        const char* other;  // nullptr: no Other key
        bool read;
        std::string value;
    } cases[] = {
        {"1", "xyz", true, "xyz"},
        {"1", nullptr, true, ""},  // in use and empty
        {"1", "", true, ""},
        {"-1", "\"  \"", true, "  "},
        {"0", "xyz", false, ""},  // the option's default: not read
        {nullptr, "xyz", false, ""},
        {"on", "xyz", false, ""},
    };
    for (const auto& c : cases) {
        std::string text = "[Option]\r\nCB_S=1\r\n";
        if (c.cbO) text += std::string("CB_O=") + c.cbO + "\r\n";
        if (c.other) text += std::string("Other=") + c.other + "\r\n";
        file->bytes = text;
        file->reads = 0;

        const TStoredSettings loaded = Load();

        EXPECT_EQ(file->reads, 1) << c.cbO << " " << c.other;
        ASSERT_TRUE(loaded.options);
        EXPECT_EQ(loaded.options->Other, c.value);
        EXPECT_EQ(InUse(TextOption(&TOptionSet::Other), *loaded.options), c.read);
    }
}

// What stored texts read as: a count is given as stored, the count field
// itself brings it into range.
TEST_F(SettingsTest, StoredTextsAndWhatTheyReadAs) {
    const struct {
        const char* key;
        std::string stored;
        std::int32_t reads;  // the count given, or 1/0 for a box's state
    } cases[] = {
        {"KSimv", "0x10", 16}, {"KSimv", "$10", 16},   {"KSimv", "x10", 16}, {"KSimv", "+7", 7},
        {"KSimv", "12abc", 5}, {"KSimv", "-$10", 5},   {"KSimv", "", 5},     {"KStrok", "", 10},
        {"KSimv", "0", 0},     {"KSimv", "-3", -3},    {"KSimv", "5000", 5000}, {"KStrok", "$FFFFFFFF", -1},
        {"CB_N", "true", 1},   {"CB_LB", "true", 0},   {"CB_N", "2", 1},     {"CB_LB", "2", 1},
        {"CB_N", "-1", 1},     {"CB_LB", "-1", 1},     {"CB_N", "0", 0},     {"CB_N", "00", 0},
        {"CB_LB", "0x1", 1},   {"CB_N", "", 1},
    };
    for (const auto& c : cases) {
        Store({"CB_S=1", std::string(c.key) + "=" + c.stored});
        const TOptionSet options = Load().options.value();

        std::int32_t got = -999;
        ForEachOption(Overloaded{
            [&](const TBoxOption& option) {
                if (option.key == c.key) got = options.*option.field ? 1 : 0;
            },
            [&](const TCountOption& option) {
                if (option.key == c.key) got = options.*option.field;
            },
            [](const TTextOption&) {},
        });
        EXPECT_EQ(got, c.reads) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsTest, NothingIsWrittenWhileTheSaveBoxIsClear) {
    file->bytes = "[Option]\r\nCB_S=1\r\n";
    TStoredSettings loaded = Load();
    TOptionSet options = loaded.options.value();
    options.CB_S = false;
    const auto readsAfterLoad = file->reads;
    SaveSettings(options, *loaded.file);
    EXPECT_EQ(file->reads, readsAfterLoad);
    EXPECT_EQ(file->updates, 0);
    EXPECT_EQ(*file->bytes, "[Option]\r\nCB_S=1\r\n");
}

TEST_F(SettingsTest, SaveWritesTheKeysInOrderAsGiven) {
    TStoredSettings loaded = Load();
    TOptionSet options;
    options.CB_N = false;
    options.CB_LS = options.CB_LB = options.CB_RB = options.CB_O = options.CB_S = true;
    options.KSimv = 2000;
    options.KStrok = -5;
    options.Other = "";
    SaveSettings(options, *loaded.file);
    EXPECT_EQ(*file->bytes,
              "[Option]\r\nCB_N=0\r\nCB_LS=1\r\nCB_LB=1\r\nCB_RS=0\r\nCB_RB=1\r\nCB_Iskl=0\r\nCB_O=1\r\nCB_S=1\r\n"
              "KSimv=2000\r\nKStrok=-5\r\nOther=\r\n");
}

TEST_F(SettingsTest, OtherStaysAsStoredWhenCbOIsClear) {
    Store({"Other=kept", "Extra=1"});
    TStoredSettings loaded = Load();
    TOptionSet options = Saving();
    options.Other = "not saved";
    SaveSettings(options, *loaded.file);
    EXPECT_EQ(*file->bytes,
              "[Option]\r\nOther=kept\r\nExtra=1\r\nCB_N=1\r\nCB_LS=1\r\nCB_LB=0\r\nCB_RS=0\r\nCB_RB=0\r\nCB_Iskl=0\r\n"
              "CB_O=0\r\nCB_S=1\r\nKSimv=5\r\nKStrok=10\r\n");
}

TEST_F(SettingsTest, AFailedSaveLeavesTheFileAsItWas) {
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>("[Option]\nCB_S=1\n")}) {
        file = std::make_shared<MemoryFile>();
        file->bytes = before;
        file->failingUpdate = 1;
        TStoredSettings loaded = Load();
        TOptionSet options = Saving();
        options.CB_O = true;
        options.Other = "o";
        EXPECT_THROW(
            {
                try {
                    SaveSettings(options, *loaded.file);
                } catch (const EIniFileException& error) {
                    EXPECT_STREQ(error.what(), ("Unable to write to " + kTestIniPath).c_str());
                    throw;
                }
            },
            EIniFileException);
        EXPECT_EQ(file->updates, 1);
        EXPECT_EQ(file->bytes, before);

        // Trying again repeats the whole save; it goes through once the file takes it.
        SaveSettings(options, *loaded.file);
        EXPECT_EQ(file->updates, 2);
        EXPECT_EQ(Load().options, options);
    }
}

// A file too large for memory: no choices, and the settings object is there
// for the close, which then writes the file.
TEST_F(SettingsTest, OutOfMemoryWhileLoadingLeavesASettingsObjectForTheClose) {
    Store({"CB_S=1", "CB_LB=1"});
    file->outOfMemory = true;
    TStoredSettings loaded = Load();
    ASSERT_NE(loaded.file, nullptr);
    EXPECT_EQ(loaded.options, std::nullopt);
    file->outOfMemory = false;
    SaveSettings(Saving(), *loaded.file);
    EXPECT_EQ(file->updates, 1);
    EXPECT_NE(file->bytes->find("CB_S=1"), std::string::npos);
}

// Control characters inside a stored Other (which never reach a password)
// are kept as they are read, and a save writes the text back byte for byte.
TEST_F(SettingsTest, ControlCharactersInAStoredOtherAreKeptAndSavedBack) {
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"cr", "a\rb"},
        {"nul", std::string("a\0b", 3)},
        {"tab", "a\tb"},
        {"every_c0_but_line_breaks", std::string("\0\1\2\3\4\5\6\7\b\t\v\f\x0E\x0F\x10\x1F\x7F", 17)},
    };
    for (const auto& c : cases) {
        file = std::make_shared<MemoryFile>();
        Store({"CB_S=1", "CB_O=1", "Other=" + c.stored});
        TStoredSettings loaded = Load();
        ASSERT_TRUE(loaded.options) << c.name;
        EXPECT_EQ(loaded.options->Other, c.stored) << c.name;

        SaveSettings(*loaded.options, *loaded.file);
        EXPECT_NE(file->bytes.value().find("\r\nOther=" + c.stored + "\r\n"), std::string::npos) << c.name;
        EXPECT_EQ(Load().options, loaded.options) << c.name;
    }
    // A line feed ends the line in the file, and a CR just before the end
    // belongs to the line break, so a value never ends in either.
    Store({"CB_S=1", "CB_O=1", "Other=a\nb"});
    EXPECT_EQ(Load().options->Other, "a");
    Store({"CB_S=1", "CB_O=1", "Other=ab\r"});
    EXPECT_EQ(Load().options->Other, "ab");
}

TEST_F(SettingsTest, WhatIsSavedComesBack) {
    std::string everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x98) everyCharacter += static_cast<char>(byte);
    const std::string others[] = {everyCharacter, " lead and trail ", "\"quoted\"", std::string(5000, '\xC6')};
    for (const auto& other : others) {
        file = std::make_shared<MemoryFile>();
        TStoredSettings loaded = Load();
        TOptionSet options;
        options.CB_N = options.CB_LS = false;
        options.CB_LB = options.CB_RS = options.CB_RB = options.CB_Iskl = options.CB_O = options.CB_S = true;
        options.KSimv = 1024;
        options.KStrok = 1;
        options.Other = other;
        SaveSettings(options, *loaded.file);

        EXPECT_EQ(Load().options, options);
    }
}

}  // namespace
