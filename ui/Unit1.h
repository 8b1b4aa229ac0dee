#pragma once
// The main window: the character groups, the counts, Generate and the output area.
#include "controls/SpinField.h"
#include "generator/OptionSet.h"
#include "ui/OutputMemo.h"
#include "win/Button.h"
#include "win/Edit.h"
#include "win/Form.h"
#include "win/Static.h"

class TForm1 : public win::Form {
public:
    win::GroupBox GBox_Simv;
    win::CheckBox CB_N;
    win::CheckBox CB_LS;
    win::CheckBox CB_LB;
    win::CheckBox CB_RS;
    win::CheckBox CB_RB;
    win::CheckBox CB_Iskl;
    win::CheckBox CB_O;
    win::Edit Edit_Other;
    win::GroupBox GBox_Kolvo;
    win::Label Lab_Simv;
    win::Label Lab_Strok;
    win::SpinField RxSpin_Simv;
    win::SpinField RxSpin_Strok;
    win::GroupBox GBox_Save;
    win::CheckBox CB_S;
    TOutputMemo Memo1;
    win::Button But_Start;
    win::Button But_Help;
    win::Button But_Close;

    void FormCreate() override;
    void CB_OClick();
    void But_StartClick();
    void But_HelpClick();
    void But_CloseClick();
    void FormClose(win::CloseAction& action) override;

    // Puts the choices into the controls. A text's field takes the text and
    // is enabled only while the text is in use; otherwise it keeps the text
    // it has. The count fields bring counts into range.
    void ShowOptions(const TOptionSet& options);
    // The choices as the controls hold them now, counts as typed.
    TOptionSet ReadOptions() const;

protected:
    void FormEndSession() override;
    win::FormDesign Design() const override;
    void BuildControls() override;

private:
    void SaveChoices() const;
    void EnableTexts(const TOptionSet& options) const;
};

extern TForm1* Form1;
