#pragma once
// What screen readers and magnifiers learn of a centred memo.
#include "win/Accessible.h"

namespace win {

class CenteredMemo;

// An editable text named by the memo's accessible name, whose value is the
// whole text.
Accessible* NewMemoAccessible(const CenteredMemo& memo);

}  // namespace win
