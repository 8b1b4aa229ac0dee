#pragma once
// The choices of the main window, and the one table of them that the option
// set, the settings file and the main window all read. A new option is a
// field here and a row in kOptions.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The choices, each named as its settings key. A new set holds the defaults.
struct TOptionSet {
    TOptionSet();

    bool CB_N;             // digits 0-9
    bool CB_LS;            // Latin a-z
    bool CB_LB;            // Latin A-Z
    bool CB_RS;            // Russian small letters (cp1251 0xE0-0xFF)
    bool CB_RB;            // Russian capitals (cp1251 0xC0-0xDF)
    bool CB_Iskl;          // no pool position twice within one password
    bool CB_O;             // the Other text joins the pool
    bool CB_S;             // save the choices when the main window closes
    std::int32_t KSimv;    // characters per password
    std::int32_t KStrok;   // number of passwords
    std::string Other;     // cp1251 bytes

    bool operator==(const TOptionSet&) const = default;
};

// A tick box.
struct TBoxOption {
    bool TOptionSet::*field;
    std::string_view key;
    bool defaultValue;
};

// A count.
struct TCountOption {
    std::int32_t TOptionSet::*field;
    std::string_view key;
    std::int32_t defaultValue;
};

// A text that counts only while its box is ticked (see InUse). Its default is
// what a settings file without the key gives, not the window's initial text.
struct TTextOption {
    std::string TOptionSet::*field;
    std::string_view key;
    std::string_view defaultValue;
    bool TOptionSet::*usedWith;
};

using TOption = std::variant<TBoxOption, TCountOption, TTextOption>;

// In the order the settings file keeps them. The defaults of the boxes and
// counts are the main window's initial state.
inline constexpr TOption kOptions[] = {
    TBoxOption{&TOptionSet::CB_N, "CB_N", true},
    TBoxOption{&TOptionSet::CB_LS, "CB_LS", true},
    TBoxOption{&TOptionSet::CB_LB, "CB_LB", false},
    TBoxOption{&TOptionSet::CB_RS, "CB_RS", false},
    TBoxOption{&TOptionSet::CB_RB, "CB_RB", false},
    TBoxOption{&TOptionSet::CB_Iskl, "CB_Iskl", false},
    TBoxOption{&TOptionSet::CB_O, "CB_O", false},
    TBoxOption{&TOptionSet::CB_S, "CB_S", false},
    TCountOption{&TOptionSet::KSimv, "KSimv", 5},
    TCountOption{&TOptionSet::KStrok, "KStrok", 10},
    TTextOption{&TOptionSet::Other, "Other", "", &TOptionSet::CB_O},
};

// Whether a text counts: only while its box is ticked. Then, and only then,
// it joins the pool, the window lets it be edited and shows a loaded one, and
// the settings file reads and writes it; otherwise each of them keeps the
// text it has.
constexpr bool InUse(const TTextOption& text, const TOptionSet& options) { return options.*text.usedWith; }

// Runs `visit` on the row of every option, in table order; the overloads of
// `visit` pick the kinds they care about.
template <class Visitor>
void ForEachOption(Visitor&& visit) {
    for (const TOption& option : kOptions) std::visit(visit, option);
}

// The row of the text held in `field`.
constexpr const TTextOption& TextOption(std::string TOptionSet::*field) {
    for (const TOption& option : kOptions)
        if (const auto* row = std::get_if<TTextOption>(&option); row && row->field == field) return *row;
    throw "a text without a row in the table of options";
}
