#pragma once
// What the exception being handled says, for a message or a log line; for
// use inside a catch block only.
#include <exception>
#include <string>

namespace win {

inline std::string CaughtExceptionText(const char* unknown) {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return unknown;
    }
}

}  // namespace win
