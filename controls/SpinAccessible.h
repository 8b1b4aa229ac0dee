#pragma once
// What screen readers and magnifiers learn of a count field.
#include "win/Accessible.h"

namespace win {

class SpinField;

// A spin button named by the field's accessible name, whose value is the
// field's text, with two push buttons as children: 1 steps up, 2 steps down.
Accessible* NewSpinAccessible(const SpinField& field);

}  // namespace win
