#include "posix/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace posix {

bool SystemRandom::Fill(std::span<std::uint8_t> bytes) {
    // A signal may cut a large request short; the rest is asked for again.
    while (!bytes.empty()) {
        const ssize_t got = getrandom(bytes.data(), bytes.size(), 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace posix
