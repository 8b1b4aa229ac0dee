#pragma once
// Both windows of the program, made in this process as start-up makes them:
// the main window first, then the help window, both owned by the application.
#include <gtest/gtest.h>

#include "tests/win/MessageLoop.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/Title.h"
#include "ui/WindowClasses.h"
#include "win/Application.h"

namespace wintest {

class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::App().SetTitle(kTitle.str());
        win::App().SetWindowClasses(kWindowClasses);
        win::App().CreateForm(mainWindow);
        win::App().CreateForm(helpWindow);
        mainForm = mainWindow;
        helpForm = helpWindow;
        mainForm->Show();
        SetForegroundWindow(mainForm->Handle());
        Pump();
    }
    void TearDown() override {
        HoldKeys({});
        win::App().DestroyForms();
        helpWindow = nullptr;
        mainWindow = nullptr;
    }

    MainWindow* mainForm = nullptr;
    HelpWindow* helpForm = nullptr;
};

}  // namespace wintest
