#pragma once
// Both windows of the program, made in this process as start-up makes them:
// the main window first, then the help window that it owns.
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/MessageLoop.h"
#include "ui/Title.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "win/Application.h"

namespace wintest {

class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::App().SetTitle(kTitle.str());
        form1 = std::make_unique<TForm1>();
        form1->Create(nullptr);
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>();
        form2->Create(form1->Handle());
        Form2 = form2.get();
        form1->Show();
        SetForegroundWindow(form1->Handle());
        Pump();
    }
    void TearDown() override {
        HoldKeys({});
        Form2 = nullptr;
        Form1 = nullptr;
    }

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

}  // namespace wintest
