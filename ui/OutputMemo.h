#pragma once
// The main window's output area: the passwords of the last Generate command,
// one a line and centred, which the user may edit, select and copy.
#include "controls/CenteredMemo.h"
#include "generator/OutputArea.h"

class TOutputMemo : public win::CenteredMemo, public TOutputArea {
public:
    void ClearOutput() override;
    void AppendLine(std::string_view line) override;
    void FinishOutput() override;
};
