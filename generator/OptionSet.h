#pragma once
// The choices of the main window, and the one table of them that the option
// set, the settings file and the main window all read. A new option is a
// field here and a row in kOptions (and its control in the main window).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The controls that show the options, named as the options.
enum class TBox { CB_N, CB_LS, CB_LB, CB_RS, CB_RB, CB_Iskl, CB_O, CB_S };
enum class TCount { KSimv, KStrok };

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
};

// A check box.
struct TBoxOption {
    bool TOptionSet::*field;
    std::string_view key;
    bool defaultValue;
    TBox control;
};

// A count field.
struct TCountOption {
    std::int32_t TOptionSet::*field;
    std::string_view key;
    std::int32_t defaultValue;
    TCount control;
};

// A text, which counts only while its box is checked. Its default is what a
// settings file without the key gives, not the field's initial text.
struct TTextOption {
    std::string TOptionSet::*field;
    std::string_view key;
    std::string_view defaultValue;
    TBox usedWith;
};

using TOption = std::variant<TBoxOption, TCountOption, TTextOption>;

// In the order the settings file keeps them. The defaults of the boxes and
// counts are the main window's initial state.
inline constexpr TOption kOptions[] = {
    TBoxOption{&TOptionSet::CB_N, "CB_N", true, TBox::CB_N},
    TBoxOption{&TOptionSet::CB_LS, "CB_LS", true, TBox::CB_LS},
    TBoxOption{&TOptionSet::CB_LB, "CB_LB", false, TBox::CB_LB},
    TBoxOption{&TOptionSet::CB_RS, "CB_RS", false, TBox::CB_RS},
    TBoxOption{&TOptionSet::CB_RB, "CB_RB", false, TBox::CB_RB},
    TBoxOption{&TOptionSet::CB_Iskl, "CB_Iskl", false, TBox::CB_Iskl},
    TBoxOption{&TOptionSet::CB_O, "CB_O", false, TBox::CB_O},
    TBoxOption{&TOptionSet::CB_S, "CB_S", false, TBox::CB_S},
    TCountOption{&TOptionSet::KSimv, "KSimv", 5, TCount::KSimv},
    TCountOption{&TOptionSet::KStrok, "KStrok", 10, TCount::KStrok},
    TTextOption{&TOptionSet::Other, "Other", "", TBox::CB_O},
};

// Runs `visit` on the row of every option, in table order; the overloads of
// `visit` pick the kinds they care about.
template <class Visitor>
void ForEachOption(Visitor&& visit) {
    for (const TOption& option : kOptions) std::visit(visit, option);
}

// The row of a box.
constexpr const TBoxOption& BoxOption(TBox box) {
    for (const TOption& option : kOptions)
        if (const auto* row = std::get_if<TBoxOption>(&option); row && row->control == box) return *row;
    throw "a box without a row in the table of options";
}
