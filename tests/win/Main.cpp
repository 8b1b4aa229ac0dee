// The in-process tests' start: the program's window classes are set up as
// its own start does, before any test makes a window.
#include <gtest/gtest.h>

#include "ui/WindowClasses.h"
#include "win/Application.h"

int main(int argc, char** argv) {
    win::App().SetWindowClasses(kWindowClasses);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
