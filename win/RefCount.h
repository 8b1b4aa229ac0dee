#pragma once
// The reference count of a COM object of ours, which starts with the one
// reference its maker holds.
#include <windows.h>

namespace win {

class RefCount {
public:
    ULONG AddRef() { return static_cast<ULONG>(InterlockedIncrement(&count_)); }

    // Runs `destroy` (a `delete this` of the object) when the last reference goes.
    template <class Destroy>
    ULONG Release(Destroy destroy) {
        const LONG left = InterlockedDecrement(&count_);
        if (left == 0) destroy();
        return static_cast<ULONG>(left);
    }

private:
    LONG count_ = 1;
};

}  // namespace win
