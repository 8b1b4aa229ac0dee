#include "controls/MemoAccessible.h"

#include "controls/CenteredMemo.h"
#include "win/Text.h"

namespace win {

namespace {

class MemoAccessible final : public Accessible {
public:
    explicit MemoAccessible(const CenteredMemo& memo) : Accessible(memo.Handle()), memo_(memo) {}

private:
    long Role(long) const override { return ROLE_SYSTEM_TEXT; }
    // Not read-only: the user edits the passwords in place.
    long State(long) const override {
        return WindowState() | STATE_SYSTEM_FOCUSABLE | (HasFocus() ? STATE_SYSTEM_FOCUSED : 0);
    }
    std::wstring Name(long) const override { return OneLine(Widen(memo_.AccessibleName())); }
    std::optional<std::wstring> Value(long) const override { return std::wstring(memo_.Model().Buffer().Text()); }

    const CenteredMemo& memo_;
};

}  // namespace

Accessible* NewMemoAccessible(const CenteredMemo& memo) { return new MemoAccessible(memo); }

}  // namespace win
