#pragma once
// The main window's output area: the passwords of the last Generate command,
// which the user may edit, select and copy.
#include "generator/OutputArea.h"
#include "win/Edit.h"

class TOutputMemo : public win::Memo, public TOutputArea {
public:
    void ClearOutput() override;
    void AppendLine(const std::string& line) override;
    void FinishOutput() override;

protected:
    DWORD BaseStyle() const override { return Memo::BaseStyle() | ES_CENTER | ES_AUTOHSCROLL | WS_VSCROLL; }
};
