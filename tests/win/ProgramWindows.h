#pragma once
// Both windows of the program, made in this process as start-up makes them:
// the main window first, then the help window, both owned by the application.
#include <gtest/gtest.h>

#include "tests/win/MessageLoop.h"
#include "ui/Title.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowClasses.h"
#include "win/Application.h"

namespace wintest {

class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::App().SetTitle(kTitle.str());
        win::App().SetWindowClasses(kWindowClasses);
        win::App().CreateForm(Form1);
        win::App().CreateForm(Form2);
        form1 = Form1;
        form2 = Form2;
        ShowWindow(win::App().Handle(), SW_SHOWNOACTIVATE);
        form1->Show();
        SetForegroundWindow(form1->Handle());
        Pump();
    }
    void TearDown() override {
        HoldKeys({});
        win::App().DestroyForms();
        Form2 = nullptr;
        Form1 = nullptr;
    }

    TForm1* form1 = nullptr;
    TForm2* form2 = nullptr;
};

}  // namespace wintest
