#include "common/OpenTypeLayout.h"

#include <optional>

namespace {

// Big-endian reads that say so when they would leave the table.
class TableReader {
public:
    explicit TableReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<unsigned> U16(std::size_t at) const {
        if (at + 2 > bytes_.size()) return std::nullopt;
        return unsigned(bytes_[at]) << 8 | bytes_[at + 1];
    }
    bool TagIs(std::size_t at, std::string_view tag) const {
        if (tag.size() != 4 || at + 4 > bytes_.size()) return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (bytes_[at + i] != std::uint8_t(tag[i])) return false;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Does the language system at `langSys` name a feature tagged `feature` in
// the feature list at `featureList`?
bool LangSysUses(const TableReader& table, std::size_t langSys, std::size_t featureList, std::string_view feature) {
    const auto required = table.U16(langSys + 2);
    const auto count = table.U16(langSys + 4);
    const auto features = table.U16(featureList);
    if (!required || !count || !features) return false;
    auto names = [&](unsigned index) {  // a feature record: its tag and its table's offset, whole
        const std::size_t record = featureList + 2 + 6 * std::size_t(index);
        return index < *features && table.U16(record + 4) && table.TagIs(record, feature);
    };
    if (*required != 0xFFFF && names(*required)) return true;
    for (unsigned i = 0; i < *count; ++i) {
        const auto index = table.U16(langSys + 6 + 2 * std::size_t(i));
        if (!index) return false;
        if (names(*index)) return true;
    }
    return false;
}

}  // namespace

// OpenType's common layout tables: header (version, ScriptList, FeatureList, LookupList offsets),
// ScriptList -> Script -> default and per-language LangSys -> feature indices
// into the FeatureList.
bool ScriptUsesFeature(std::span<const std::uint8_t> bytes, std::string_view script, std::string_view feature) {
    const TableReader table(bytes);
    const auto scriptListOffset = table.U16(4);
    const auto featureListOffset = table.U16(6);
    if (!scriptListOffset || !featureListOffset) return false;
    const std::size_t scriptList = *scriptListOffset;
    const std::size_t featureList = *featureListOffset;
    const auto scripts = table.U16(scriptList);
    if (!scripts) return false;
    for (unsigned i = 0; i < *scripts; ++i) {
        const std::size_t record = scriptList + 2 + 6 * std::size_t(i);
        if (!table.TagIs(record, script)) continue;
        const auto scriptOffset = table.U16(record + 4);
        if (!scriptOffset) return false;
        const std::size_t scriptTable = scriptList + *scriptOffset;
        const auto defaultLangSys = table.U16(scriptTable);
        const auto languages = table.U16(scriptTable + 2);
        if (!defaultLangSys || !languages) return false;
        if (*defaultLangSys != 0 && LangSysUses(table, scriptTable + *defaultLangSys, featureList, feature))
            return true;
        for (unsigned j = 0; j < *languages; ++j) {
            const auto langSys = table.U16(scriptTable + 4 + 6 * std::size_t(j) + 4);
            if (!langSys) return false;
            if (LangSysUses(table, scriptTable + *langSys, featureList, feature)) return true;
        }
    }
    return false;
}
