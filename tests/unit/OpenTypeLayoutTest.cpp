// Which positioning a font's GPOS table applies to a script, read from
// tables made here the way fonts lay them out: scripts, language systems,
// features, and lookups of each type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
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

struct Feature {
    std::string tag;
    std::vector<std::uint16_t> lookups;  // indices into the lookup list
};

struct Lookup {
    unsigned type;
    std::vector<unsigned> extended = {};  // for an Extension (9): its subtables' extensionLookupType
};

// Lookups as fonts have them: positioning a pair (kern), a mark on a base, a
// mark on a ligature, a mark on a mark, in context, and by Extension.
const Lookup kPair{2}, kMarkToBase{4}, kMarkToLigature{5}, kMarkToMark{6}, kContext{7}, kChainedContext{8};
Lookup Extension(std::vector<unsigned> types) { return {9, std::move(types)}; }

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

// Header, script list, scripts and their language systems, the feature list
// and its features, and the lookup list last, each lookup followed by its
// subtables, so that a table cut short always loses a part of the path to
// the last lookup.
std::vector<std::uint8_t> Table(const std::vector<Script>& scripts, const std::vector<Feature>& features,
                                const std::vector<Lookup>& lookups) {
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
    const std::size_t featureList = out.size();
    Put16(out, 6, unsigned(featureList));
    Append16(out, unsigned(features.size()));
    std::vector<std::size_t> featureOffsets;
    for (const auto& feature : features) {
        AppendTag(out, feature.tag);
        featureOffsets.push_back(Append16(out, 0));
    }
    for (std::size_t f = 0; f < features.size(); ++f) {
        Put16(out, featureOffsets[f], unsigned(out.size() - featureList));
        Append16(out, 0);  // feature parameters
        Append16(out, unsigned(features[f].lookups.size()));
        for (auto index : features[f].lookups) Append16(out, index);
    }
    const std::size_t lookupList = out.size();
    Put16(out, 8, unsigned(lookupList));
    Append16(out, unsigned(lookups.size()));
    std::vector<std::size_t> lookupOffsets;
    for (std::size_t l = 0; l < lookups.size(); ++l) lookupOffsets.push_back(Append16(out, 0));
    for (std::size_t l = 0; l < lookups.size(); ++l) {
        const std::size_t lookup = out.size();
        Put16(out, lookupOffsets[l], unsigned(lookup - lookupList));
        Append16(out, lookups[l].type);
        Append16(out, 0);  // lookup flag
        Append16(out, unsigned(lookups[l].extended.size()));
        std::vector<std::size_t> subtableOffsets;
        for (std::size_t i = 0; i < lookups[l].extended.size(); ++i) subtableOffsets.push_back(Append16(out, 0));
        for (std::size_t i = 0; i < lookups[l].extended.size(); ++i) {
            Put16(out, subtableOffsets[i], unsigned(out.size() - lookup));
            Append16(out, 1);  // ExtensionPosFormat1
            Append16(out, lookups[l].extended[i]);
            Append16(out, 0);  // offset32 to the subtable, which is not read
            Append16(out, 8);
        }
    }
    return out;
}

// The features Wine's Uniscribe applies for Latin, Cyrillic and digits, and
// a table whose 'kern', 'mark' and 'mkmk' run a pair, a mark-to-base and a
// mark-to-mark lookup.
const std::vector<std::string_view> kWineFeatures = {"kern", "mark", "mkmk"};
const std::vector<Feature> kThreeFeatures = {{"kern", {0}}, {"mark", {1}}, {"mkmk", {2}}};
const std::vector<Lookup> kThreeLookups = {kPair, kMarkToBase, kMarkToMark};

struct Case {
    const char* what;
    std::vector<Script> scripts;
    std::vector<Feature> features;
    std::vector<Lookup> lookups;
    std::vector<std::string_view> asked;  // the scripts asked about
    bool expected;
};

class ReachesMarkAttachmentTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReachesMarkAttachmentTest, WalksFromTheScriptsFeaturesToTheLookupsTypes) {
    const auto& c = GetParam();
    const auto table = Table(c.scripts, c.features, c.lookups);
    EXPECT_EQ(ReachesMarkAttachment(table, c.asked, kWineFeatures).reached, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ReachesMarkAttachmentTest,
    ::testing::Values(
        Case{"in the default language system", {{"cyrl", {{{0, 1, 2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, true},
        Case{"only another script has it",
             {{"cyrl", {{{0, 1}}}}, {"latn", {{{0, 1, 2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        Case{"the script is not there", {{"latn", {{{2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        Case{"a script with no features", {{"cyrl", {{{}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        Case{"in a language's own system only",
             {{"cyrl", {{{0}}, {{2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, true},
        Case{"a script without a default system",
             {{"cyrl", {{{2}}}, true}}, kThreeFeatures, kThreeLookups, {"cyrl"}, true},
        Case{"as the required feature", {{"cyrl", {{{}, 2}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, true},
        Case{"an index past the feature list", {{"cyrl", {{{7}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        Case{"a tag with a blank", {{"nko ", {{{2}}}}}, kThreeFeatures, kThreeLookups, {"nko "}, true},
        Case{"a tag is four characters", {{"cyrl", {{{2}}}}}, kThreeFeatures, kThreeLookups, {"cyr"}, false},
        // Real fonts list several scripts and languages.
        Case{"four scripts, the fourth reaching it",
             {{"DFLT", {{{0}}}}, {"cyrl", {{{0, 1}}}}, {"grek", {{{0}}}}, {"latn", {{{0, 1, 2}}}}},
             kThreeFeatures, kThreeLookups, {"latn", "cyrl"}, true},
        Case{"four scripts, the fourth reaching it, not asked",
             {{"DFLT", {{{2}}}}, {"cyrl", {{{0, 1}}}}, {"grek", {{{2}}}}, {"latn", {{{0, 1, 2}}}}},
             kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        Case{"two languages, the second reaching it",
             {{"cyrl", {{{0}}, {{1}}, {{0, 1, 2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, true},
        Case{"a second record of the script is not read",
             {{"cyrl", {{{0}}}}, {"cyrl", {{{2}}}}}, kThreeFeatures, kThreeLookups, {"cyrl"}, false},
        // By the lookup's type, whatever the feature is named.
        Case{"mark-to-mark through 'mark'", {{"cyrl", {{{0}}}}}, {{"mark", {1, 0}}}, {kMarkToBase, kMarkToMark},
             {"cyrl"}, true},
        Case{"mark-to-ligature through 'mark'", {{"cyrl", {{{0}}}}}, {{"mark", {0}}}, {kMarkToLigature}, {"cyrl"}, true},
        Case{"mark-to-mark through 'kern'", {{"cyrl", {{{0}}}}}, {{"kern", {0, 1}}}, {kPair, kMarkToMark}, {"cyrl"}, true},
        Case{"'mkmk' running only mark-to-base", {{"cyrl", {{{0}}}}}, {{"mkmk", {0}}}, {kMarkToBase}, {"cyrl"}, false},
        Case{"mark-to-mark through a feature Wine does not apply", {{"cyrl", {{{0, 1}}}}},
             {{"kern", {0}}, {"abvm", {1}}}, {kPair, kMarkToMark}, {"cyrl"}, false},
        Case{"a lookup index past the lookup list", {{"cyrl", {{{0}}}}}, {{"mark", {5}}}, {kMarkToMark}, {"cyrl"}, false},
        // Extensions say the real type.
        Case{"Extension of mark-to-mark", {{"cyrl", {{{0}}}}}, {{"mark", {0}}}, {Extension({6})}, {"cyrl"}, true},
        Case{"Extension of mark-to-ligature", {{"cyrl", {{{0}}}}}, {{"mark", {0}}}, {Extension({5})}, {"cyrl"}, true},
        Case{"Extension of mark-to-base", {{"cyrl", {{{0}}}}}, {{"mark", {0}}}, {Extension({4})}, {"cyrl"}, false},
        Case{"Extension whose second subtable is mark-to-mark", {{"cyrl", {{{0}}}}}, {{"kern", {0}}},
             {Extension({2, 6})}, {"cyrl"}, true},
        // A contextual lookup runs lookups by index: any mark attachment in the list counts.
        Case{"in context, mark-to-mark elsewhere in the list", {{"cyrl", {{{0}}}}}, {{"kern", {0}}},
             {kContext, kMarkToMark}, {"cyrl"}, true},
        Case{"chained context, mark-to-ligature behind an Extension in the list", {{"cyrl", {{{0}}}}},
             {{"kern", {0}}}, {kChainedContext, kPair, Extension({5})}, {"cyrl"}, true},
        Case{"Extension of a chained context, mark-to-mark in the list", {{"cyrl", {{{0}}}}}, {{"kern", {0}}},
             {Extension({8}), kMarkToMark}, {"cyrl"}, true},
        Case{"in context, no mark attachment in the list", {{"cyrl", {{{0}}}}}, {{"kern", {0}}},
             {kContext, kPair, kMarkToBase}, {"cyrl"}, false},
        Case{"mark-to-mark in the list that nothing reaches", {{"cyrl", {{{0}}}}}, {{"kern", {0}}},
             {kPair, kMarkToMark}, {"cyrl"}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ReachesMarkAttachment, ATableCutShortReachesNothing) {
    for (const auto& lookups : {std::vector<Lookup>{kMarkToMark}, std::vector<Lookup>{Extension({6})}}) {
        const auto table = Table({{"cyrl", {{{0}}}}}, {{"mkmk", {0}}}, lookups);
        ASSERT_TRUE(ReachesMarkAttachment(table, std::vector<std::string_view>{"cyrl"}, kWineFeatures).reached);
        for (std::size_t size = 0; size < table.size(); ++size) {
            const std::vector<std::uint8_t> cut(table.begin(), table.begin() + std::ptrdiff_t(size));
            EXPECT_FALSE(ReachesMarkAttachment(cut, std::vector<std::string_view>{"cyrl"}, kWineFeatures).reached)
                << "cut to " << size << " bytes";
        }
    }
}

TEST(ReachesMarkAttachment, OffsetsPastTheEndAreNotFollowed) {
    const std::vector<std::string_view> cyrl = {"cyrl"};
    for (std::size_t header : {4, 6, 8}) {  // the script, feature and lookup lists far beyond the table
        auto table = Table({{"cyrl", {{{0}}}}}, {{"mkmk", {0}}}, {kMarkToMark});
        Put16(table, header, 0xFFF0);
        EXPECT_FALSE(ReachesMarkAttachment(table, cyrl, kWineFeatures).reached) << "list at " << header;
    }
}

// Every record of every list points at the one table after it, each count
// claims 65535, and the arrays fill the table: read naively, about 10^16
// reads (scripts times languages times features times lookups times
// subtables). The answer must come from reading it, not from giving up at
// the bound, which would answer that it reaches mark attachment.
std::vector<std::uint8_t> HostileTable() {
    constexpr std::size_t kArray = 6000;  // bytes of each array of records
    std::vector<std::uint8_t> out(10, 0);
    Put16(out, 0, 1);
    auto records = [&](std::size_t recordSize, auto fill) {
        const std::size_t list = out.size();
        Append16(out, 0xFFFF);
        for (std::size_t i = 0; i < kArray / recordSize; ++i) fill(list);
        return list;
    };
    const std::size_t scriptList = records(6, [&](std::size_t) {
        AppendTag(out, "latn");
        Append16(out, unsigned(2 + kArray / 6 * 6));  // the script table right after the list
    });
    Put16(out, 4, unsigned(scriptList));
    const std::size_t script = out.size();
    const std::size_t langSys = script + 4 + kArray / 6 * 6;
    Append16(out, unsigned(langSys - script));
    records(6, [&](std::size_t) {
        AppendTag(out, "LNG ");
        Append16(out, unsigned(langSys - script));
    });
    Append16(out, 0);
    Append16(out, 0);  // required feature 0
    records(2, [&](std::size_t) { Append16(out, 0); });
    const std::size_t featureList = out.size();
    Put16(out, 6, unsigned(featureList));
    const std::size_t feature = featureList + 2 + kArray / 6 * 6;
    records(6, [&](std::size_t) {
        AppendTag(out, "kern");
        Append16(out, unsigned(feature - featureList));
    });
    Append16(out, 0);
    records(2, [&](std::size_t) { Append16(out, 0); });
    const std::size_t lookupList = out.size();
    Put16(out, 8, unsigned(lookupList));
    const std::size_t lookup = lookupList + 2 + kArray / 2 * 2;
    records(2, [&](std::size_t) { Append16(out, unsigned(lookup - lookupList)); });
    Append16(out, 9);  // an Extension whose every subtable is the one pair positioning after it
    Append16(out, 0);
    const std::size_t extension = lookup + 6 + kArray / 2 * 2;
    records(2, [&](std::size_t) { Append16(out, unsigned(extension - lookup)); });
    Append16(out, 1);
    Append16(out, 2);
    Append16(out, 0);
    Append16(out, 8);
    return out;
}

TEST(ReachesMarkAttachment, AHostileTableIsAnsweredWithinTheBoundOfReads) {
    const auto table = HostileTable();
    ASSERT_GT(table.size(), 40000u);
    for (const auto& scripts : {std::vector<std::string_view>{"latn", "cyrl"}, std::vector<std::string_view>{"cyrl"}}) {
        const auto answer = ReachesMarkAttachment(table, scripts, kWineFeatures);
        EXPECT_FALSE(answer.reached);
        EXPECT_LT(answer.reads, MaxLayoutReads(table.size())) << "16-bit words in the table: " << table.size() / 2;
    }
}

// Language systems that overlap, each a word further on, each claiming the
// rest of the table as its features: no two are the same table, yet together
// they would be read about size squared / 4 times.
TEST(ReachesMarkAttachment, ATableTooTangledToReadWithinTheBoundCountsAsReaching) {
    auto table = Table({{"cyrl", {{{0}}}}}, {{"kern", {0}}}, {kPair});
    const std::size_t script = table.size();
    Append16(table, 0);
    Append16(table, 8000);
    for (unsigned i = 0; i < 8000; ++i) {
        AppendTag(table, "LNG ");
        Append16(table, 0);  // set below
    }
    const std::size_t systems = table.size();
    for (unsigned i = 0; i < 8000; ++i) Append16(table, 0x4000);  // count 0x4000, indices past the list
    for (unsigned i = 0; i < 8000; ++i) Put16(table, script + 4 + 6 * i + 4, unsigned(systems - script + 2 * i));
    constexpr std::size_t kScriptList = 10;  // its one record now names the tangled script
    Put16(table, kScriptList + 2 + 4, unsigned(script - kScriptList));
    const auto answer = ReachesMarkAttachment(table, std::vector<std::string_view>{"cyrl"}, kWineFeatures);
    EXPECT_TRUE(answer.reached);
    EXPECT_EQ(answer.reads, MaxLayoutReads(table.size()));
}

}  // namespace
