#include "common/OpenTypeLayout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Big-endian reads that say so when they would leave the table, counted and
// bounded: a table may claim counts of up to 65535 at every level, and
// records that all point at one table would otherwise be read over and over.
class TableReader {
public:
    explicit TableReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), budget_(MaxLayoutReads(bytes.size())) {}

    std::optional<unsigned> U16(std::size_t at) {
        if (!Spend() || at + 2 > bytes_.size()) return std::nullopt;
        return unsigned(bytes_[at]) << 8 | bytes_[at + 1];
    }
    std::optional<std::size_t> U32(std::size_t at) {
        const auto high = U16(at);
        const auto low = U16(at + 2);
        if (!high || !low) return std::nullopt;
        return std::size_t(*high) << 16 | *low;
    }
    bool TagIs(std::size_t at, std::string_view tag) {
        if (!Spend() || tag.size() != 4 || at + 4 > bytes_.size()) return false;
        return std::equal(tag.begin(), tag.end(), bytes_.begin() + std::ptrdiff_t(at),
                          [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
    }
    // The count at `at` of records `recordSize` bytes long that start at
    // `first`, cut to as many as fit before the table's end.
    unsigned Count(std::size_t at, std::size_t first, std::size_t recordSize) {
        const auto count = U16(at);
        if (!count || first > bytes_.size()) return 0;
        return unsigned(std::min<std::size_t>(*count, (bytes_.size() - first) / recordSize));
    }
    bool Exhausted() const { return reads_ >= budget_; }
    std::size_t Reads() const { return reads_; }

private:
    bool Spend() {
        if (reads_ >= budget_) return false;
        ++reads_;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t budget_;
    std::size_t reads_ = 0;
};

// GPOS lookup types, as bits of what a lookup does.
constexpr unsigned kMarkToLigature = 5;
constexpr unsigned kMarkToMark = 6;
constexpr unsigned kContext = 7;
constexpr unsigned kChainedContext = 8;
constexpr unsigned kExtension = 9;
constexpr unsigned kAttachesMarks = 1u << kMarkToLigature | 1u << kMarkToMark;
constexpr unsigned kRunsOtherLookups = 1u << kContext | 1u << kChainedContext;

unsigned Bit(unsigned type) { return type < 16 ? 1u << type : 0; }

// The header (version, then the ScriptList, FeatureList and LookupList
// offsets) and what hangs from it: ScriptList -> Script -> default and
// per-language LangSys -> feature indices into the FeatureList -> Feature ->
// lookup indices into the LookupList -> Lookup (type, flag, subtables).
class Walk {
public:
    Walk(TableReader& table, std::span<const std::string_view> features) : table_(table), features_(features) {
        scriptList_ = ListAt(4);
        featureList_ = ListAt(6);
        lookupList_ = ListAt(8);
        if (featureList_) featureSeen_.resize(table_.Count(*featureList_, *featureList_ + 2, 6));
        if (lookupList_) lookupSeen_.resize(table_.Count(*lookupList_, *lookupList_ + 2, 2));
    }

    bool Script(std::string_view tag) {
        if (!scriptList_) return false;
        const std::size_t list = *scriptList_;
        const unsigned count = table_.Count(list, list + 2, 6);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t record = list + 2 + 6 * std::size_t(i);
            if (!table_.TagIs(record, tag)) continue;
            const auto offset = table_.U16(record + 4);
            return offset && *offset != 0 && ScriptTable(list + *offset);
        }
        return false;
    }

private:
    std::optional<std::size_t> ListAt(std::size_t at) {
        const auto offset = table_.U16(at);
        if (!offset || *offset == 0) return std::nullopt;
        return *offset;
    }

    // Whether `reaches` holds for any index of the list at `at`: a count, then
    // that many 16-bit indices. An index past the table's end ends the search.
    template <class Reaches>
    bool AnyIndex(std::size_t at, Reaches reaches) {
        const unsigned count = table_.Count(at, at + 2, 2);
        for (unsigned i = 0; i < count; ++i) {
            const auto index = table_.U16(at + 2 + 2 * std::size_t(i));
            if (!index) return false;
            if (reaches(*index)) return true;
        }
        return false;
    }

    bool ScriptTable(std::size_t script) {
        const auto defaultLangSys = table_.U16(script);
        if (!defaultLangSys) return false;
        if (*defaultLangSys != 0 && LangSys(script + *defaultLangSys)) return true;
        const unsigned languages = table_.Count(script + 2, script + 4, 6);
        for (unsigned i = 0; i < languages; ++i) {
            const auto offset = table_.U16(script + 4 + 6 * std::size_t(i) + 4);
            if (!offset) return false;
            if (*offset != 0 && LangSys(script + *offset)) return true;
        }
        return false;
    }

    bool LangSys(std::size_t langSys) {
        if (!langSysSeen_.insert(langSys).second) return false;
        const auto required = table_.U16(langSys + 2);
        if (!required) return false;
        if (*required != 0xFFFF && Feature(*required)) return true;
        return AnyIndex(langSys + 4, [&](unsigned index) { return Feature(index); });
    }

    bool Feature(unsigned index) {
        if (index >= featureSeen_.size() || featureSeen_[index]) return false;
        featureSeen_[index] = true;
        const std::size_t record = *featureList_ + 2 + 6 * std::size_t(index);
        if (std::none_of(features_.begin(), features_.end(),
                         [&](std::string_view tag) { return table_.TagIs(record, tag); }))
            return false;
        const auto offset = table_.U16(record + 4);
        if (!offset) return false;
        const std::size_t feature = *featureList_ + *offset;
        return AnyIndex(feature + 2, [&](unsigned index) { return Lookup(index); });
    }

    bool Lookup(unsigned index) {
        if (index >= lookupSeen_.size() || lookupSeen_[index]) return false;
        lookupSeen_[index] = true;
        const unsigned kinds = KindsOf(index);
        if (kinds & kAttachesMarks) return true;
        return (kinds & kRunsOtherLookups) && ListAttachesMarks();
    }

    // Does any lookup of the LookupList attach marks to ligatures or marks?
    bool ListAttachesMarks() {
        if (!listAttachesMarks_) {
            listAttachesMarks_ = false;
            for (unsigned i = 0; i < lookupSeen_.size() && !*listAttachesMarks_; ++i)
                listAttachesMarks_ = (KindsOf(i) & kAttachesMarks) != 0;
        }
        return *listAttachesMarks_;
    }

    // The types a lookup positions by, as bits: its own, or for an Extension
    // the extensionLookupType of each of its subtables. A lookup is read
    // whole (type, flag and count of subtables) or not at all.
    unsigned KindsOf(unsigned index) {
        const auto offset = table_.U16(*lookupList_ + 2 + 2 * std::size_t(index));
        if (!offset) return 0;
        const std::size_t lookup = *lookupList_ + *offset;
        const auto known = kinds_.find(lookup);
        if (known != kinds_.end()) return known->second;
        unsigned& kinds = kinds_[lookup];
        const auto type = table_.U16(lookup);
        if (!type || !table_.U16(lookup + 4)) return kinds = 0;
        if (*type != kExtension) return kinds = Bit(*type);
        const unsigned subtables = table_.Count(lookup + 4, lookup + 6, 2);
        for (unsigned i = 0; i < subtables; ++i) {
            const auto subtable = table_.U16(lookup + 6 + 2 * std::size_t(i));
            if (!subtable) break;
            const std::size_t extension = lookup + *subtable;  // format 1, extensionLookupType, offset32
            const auto format = table_.U16(extension);
            const auto type = table_.U16(extension + 2);
            if (format == 1u && type && *type != kExtension && table_.U32(extension + 4)) kinds |= Bit(*type);
        }
        return kinds;
    }

    TableReader& table_;
    std::span<const std::string_view> features_;
    std::optional<std::size_t> scriptList_, featureList_, lookupList_;
    std::set<std::size_t> langSysSeen_;
    std::vector<bool> featureSeen_, lookupSeen_;
    std::map<std::size_t, unsigned> kinds_;  // by the lookup table's place: records may share one
    std::optional<bool> listAttachesMarks_;
};

}  // namespace

MarkAttachmentAnswer ReachesMarkAttachment(std::span<const std::uint8_t> gpos,
                                           std::span<const std::string_view> scripts,
                                           std::span<const std::string_view> features) {
    TableReader table(gpos);
    Walk walk(table, features);
    bool reached = false;
    for (std::string_view script : scripts)
        if ((reached = walk.Script(script))) break;
    return {reached || table.Exhausted(), table.Reads()};
}
