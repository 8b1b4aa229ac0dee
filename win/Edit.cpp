#include "win/Edit.h"

namespace win {

void Edit::Created(const CreateArgs&) {
    Send(EM_SETLIMITTEXT, 0);  // 0: the largest text the control can hold
}

}  // namespace win
