#pragma once
// What screen readers and magnifiers learn of a count field.
#include "win/Accessible.h"

namespace win {

class SpinField;

// A spin button named by the field's accessible name, whose value is the
// field's text, with three children: 1 the text box, an object of its own
// (the system's editable text), then two push buttons, 2 steps up, 3 steps down.
Accessible* NewSpinAccessible(const SpinField& field);

}  // namespace win
