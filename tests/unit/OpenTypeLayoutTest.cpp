// Which features a font's layout table applies to a script, read from tables
// made here the way fonts lay them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/OpenTypeLayout.h"

namespace {

struct LangSys {
    std::vector<std::uint16_t> features;  // indices into the feature list
    std::uint16_t required = 0xFFFF;
};

struct Script {
    std::string tag;
    std::vector<LangSys> langSys;  // the first is the default one, unless noDefault
    bool noDefault = false;
};

void Put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
    out[at] = std::uint8_t(value >> 8);
    out[at + 1] = std::uint8_t(value);
}
std::size_t Append16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
    return out.size() - 2;
}
void AppendTag(std::vector<std::uint8_t>& out, const std::string& tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// Header, script list, scripts and their language systems, and the feature
// list last, so that a table cut short always loses a feature's tag.
std::vector<std::uint8_t> Table(const std::vector<Script>& scripts, const std::vector<std::string>& features) {
    std::vector<std::uint8_t> out(10, 0);
    Put16(out, 0, 1);  // version 1.0
    const std::size_t scriptList = out.size();
    Put16(out, 4, unsigned(scriptList));
    Append16(out, unsigned(scripts.size()));
    std::vector<std::size_t> scriptOffsets;
    for (const auto& script : scripts) {
        AppendTag(out, script.tag);
        scriptOffsets.push_back(Append16(out, 0));
    }
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        const auto& script = scripts[s];
        const std::size_t table = out.size();
        Put16(out, scriptOffsets[s], unsigned(table - scriptList));
        const std::size_t defaultAt = Append16(out, 0);
        const std::size_t languages = script.langSys.size() - (script.noDefault ? 0 : 1);
        Append16(out, unsigned(languages));
        std::vector<std::size_t> languageOffsets;
        for (std::size_t l = 0; l < languages; ++l) {
            AppendTag(out, "LNG" + std::to_string(l));
            languageOffsets.push_back(Append16(out, 0));
        }
        for (std::size_t l = 0; l < script.langSys.size(); ++l) {
            const bool isDefault = !script.noDefault && l == 0;
            const std::size_t at = isDefault ? defaultAt : languageOffsets[l - (script.noDefault ? 0 : 1)];
            Put16(out, at, unsigned(out.size() - table));
            Append16(out, 0);  // lookup order, reserved
            Append16(out, script.langSys[l].required);
            Append16(out, unsigned(script.langSys[l].features.size()));
            for (auto index : script.langSys[l].features) Append16(out, index);
        }
    }
    Put16(out, 6, unsigned(out.size()));
    Append16(out, unsigned(features.size()));
    std::vector<std::size_t> featureOffsets;
    for (const auto& feature : features) {
        AppendTag(out, feature);
        featureOffsets.push_back(Append16(out, 0));
    }
    for (auto at : featureOffsets) Put16(out, at, 0);  // feature tables are not read
    Put16(out, 8, 0);
    return out;
}

struct Case {
    const char* what;
    std::vector<Script> scripts;
    std::vector<std::string> features;
    const char* script;
    const char* feature;
    bool expected;
};

class ScriptUsesFeatureTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptUsesFeatureTest, ReadsTheScriptsLanguageSystems) {
    const auto& c = GetParam();
    const auto table = Table(c.scripts, c.features);
    EXPECT_EQ(ScriptUsesFeature(table, c.script, c.feature), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ScriptUsesFeatureTest,
    ::testing::Values(
        Case{"in the default language system", {{"cyrl", {{{0, 1, 2}}}}}, {"kern", "mark", "mkmk"}, "cyrl", "mkmk", true},
        Case{"only another script has it",
             {{"cyrl", {{{0, 1}}}}, {"latn", {{{0, 1, 2}}}}}, {"kern", "mark", "mkmk"}, "cyrl", "mkmk", false},
        Case{"the script is not there", {{"latn", {{{0}}}}}, {"mkmk"}, "cyrl", "mkmk", false},
        Case{"a script with no features", {{"cyrl", {{{}}}}}, {"mkmk"}, "cyrl", "mkmk", false},
        Case{"in a language's own system only",
             {{"cyrl", {{{0}}, {{1}}}}}, {"kern", "mkmk"}, "cyrl", "mkmk", true},
        Case{"a script without a default system",
             {{"cyrl", {{{1}}}, true}}, {"kern", "mkmk"}, "cyrl", "mkmk", true},
        Case{"as the required feature", {{"cyrl", {{{}, 1}}}}, {"kern", "mkmk"}, "cyrl", "mkmk", true},
        Case{"an index past the feature list", {{"cyrl", {{{7}}}}}, {"mkmk"}, "cyrl", "mkmk", false},
        Case{"a tag with a blank", {{"nko ", {{{0}}}}}, {"mkmk"}, "nko ", "mkmk", true},
        Case{"a tag is four characters", {{"cyrl", {{{0}}}}}, {"mkmk"}, "cyr", "mkmk", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ScriptUsesFeature, ATableCutShortNamesNoFeature) {
    const auto table = Table({{"cyrl", {{{0}}}}}, {"mkmk"});
    ASSERT_TRUE(ScriptUsesFeature(table, "cyrl", "mkmk"));
    for (std::size_t size = 0; size < table.size(); ++size) {
        const std::vector<std::uint8_t> cut(table.begin(), table.begin() + std::ptrdiff_t(size));
        EXPECT_FALSE(ScriptUsesFeature(cut, "cyrl", "mkmk")) << "cut to " << size << " bytes";
    }
}

TEST(ScriptUsesFeature, OffsetsPastTheEndAreNotFollowed) {
    auto table = Table({{"cyrl", {{{0}}}}}, {"mkmk"});
    Put16(table, 6, 0xFFF0);  // the feature list far beyond the table
    EXPECT_FALSE(ScriptUsesFeature(table, "cyrl", "mkmk"));
    table = Table({{"cyrl", {{{0}}}}}, {"mkmk"});
    Put16(table, 4, 0xFFF0);  // the script list likewise
    EXPECT_FALSE(ScriptUsesFeature(table, "cyrl", "mkmk"));
}

}  // namespace
