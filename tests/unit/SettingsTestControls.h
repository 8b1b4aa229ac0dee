#pragma once
// The main window as the settings see it, starting in the window's initial
// state. Every call that changes something is noted in a journal shared with
// the test's file store, so the order of reads and settings shows.
#include <array>
#include <string>
#include <vector>

#include "settings/SettingsControls.h"

inline const std::array<const char*, 8> kBoxNames = {"CB_N", "CB_LS", "CB_LB", "CB_RS", "CB_RB", "CB_Iskl", "CB_O", "CB_S"};
inline const std::array<const char*, 2> kCountNames = {"KSimv", "KStrok"};
inline const std::string kInitialOther = "@#$%&\xB9()[]{}=+-*/|\\`~\"'^!?.,:;_";

class SettingsTestControls final : public TSettingsControls {
public:
    explicit SettingsTestControls(std::vector<std::string>& journal) : journal_(journal) {}

    std::array<bool, 8> checked = {true, true, false, false, false, false, false, false};
    std::array<std::int32_t, 2> counts = {5, 10};
    std::string other = kInitialOther;
    bool otherEnabled = false;

    bool Checked(TBox box) const override { return checked[Index(box)]; }

    void SetChecked(TBox box, bool value) override {
        journal_.push_back(std::string("set ") + kBoxNames[Index(box)] + "=" + (value ? "1" : "0"));
        if (checked[Index(box)] == value) return;
        checked[Index(box)] = value;
        // The window's click handler runs on a change only; CB_O's enables the field.
        if (box == TBox::CB_O) {
            otherEnabled = value;
            journal_.push_back("click CB_O");
        }
    }

    std::int32_t CountValue(TCount field) const override { return counts[Index(field)]; }

    void SetCountValue(TCount field, std::int32_t value) override {
        journal_.push_back(std::string("set ") + kCountNames[Index(field)] + "=" + std::to_string(value));
        counts[Index(field)] = value;  // as passed; the real field brings it into range
    }

    std::string OtherText() const override { return other; }

    void SetOtherText(const std::string& text) override {
        journal_.push_back("set Other=" + text);
        other = text;
    }

private:
    static std::size_t Index(TBox box) { return static_cast<std::size_t>(box); }
    static std::size_t Index(TCount field) { return static_cast<std::size_t>(field); }

    std::vector<std::string>& journal_;
};
