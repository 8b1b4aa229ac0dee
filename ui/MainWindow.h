#pragma once
// The main window: the character groups, the counts, Generate and the output area.
#include <map>
#include <string>

#include "controls/SpinField.h"
#include "generator/OptionSet.h"
#include "ui/OutputMemo.h"
#include "win/Button.h"
#include "win/Edit.h"
#include "win/Form.h"
#include "win/Static.h"
#include "win/SystemRandom.h"

class MainWindow : public win::Form {
public:
    win::GroupBox charactersGroup;
    win::CheckBox digitsBox;
    win::CheckBox latinSmallBox;
    win::CheckBox latinCapitalBox;
    win::CheckBox russianSmallBox;
    win::CheckBox russianCapitalBox;
    win::CheckBox noRepeatsBox;
    win::CheckBox otherBox;
    win::Edit otherField;
    win::GroupBox countsGroup;
    win::Label lengthLabel;
    win::Label countLabel;
    win::SpinField lengthField;
    win::SpinField countField;
    win::GroupBox saveGroup;
    win::CheckBox saveBox;
    TOutputMemo outputArea;
    win::Button generateButton;
    win::Button helpButton;
    win::Button closeButton;
    // Where Generate takes its random bytes: the system's generator; tests
    // put a script of their own here.
    TRandomBytes* randomBytes = &systemRandom_;

    void FormCreate() override;
    void OtherBoxClick();
    void GenerateClick();
    void HelpClick();
    void CloseClick();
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
    // A text as it was put into its field and as the field shows it. A field
    // shows a text only up to its first NUL; while it still shows what it was
    // given, the text is read back whole, so that a stored text that the user
    // did not edit is saved as it was read.
    struct ShownText {
        std::string given;
        std::string shown;
    };

    win::SystemRandom systemRandom_;
    std::map<const win::Edit*, ShownText> shownTexts_;

    void SaveChoices() const;
    void EnableTexts(const TOptionSet& options) const;
};

extern MainWindow* mainWindow;
