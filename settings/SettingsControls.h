#pragma once
// The main window's controls as the settings file sees them.
#include <cstdint>
#include <string>

#include "generator/OptionSet.h"

class TSettingsControls {
public:
    virtual bool Checked(TBox box) const = 0;
    // Runs the box's click handler when, and only when, the state changes.
    virtual void SetChecked(TBox box, bool checked) = 0;
    // The number the field's text spells, not brought into range.
    virtual std::int32_t CountValue(TCount field) const = 0;
    // Brings the number into the field's range and shows it.
    virtual void SetCountValue(TCount field, std::int32_t value) = 0;
    virtual std::string OtherText() const = 0;  // cp1251
    virtual void SetOtherText(const std::string& text) = 0;

protected:
    ~TSettingsControls() = default;
};
