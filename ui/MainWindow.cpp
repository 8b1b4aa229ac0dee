#include "ui/MainWindow.h"

#include <iterator>
#include <variant>
#include <vector>

#include "common/Cp1251.h"
#include "common/Overloaded.h"
#include "generator/GeneratePasswords.h"
#include "settings/Settings.h"
#include "ui/HelpWindow.h"
#include "ui/ResourceIds.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/WindowsIniFile.h"

MainWindow* mainWindow = nullptr;

static_assert(win::SpinField::kTextBoxId == ID_SpinField_Edit);

namespace {

// The settings object: LoadSettings makes it while the main window is
// created, and the unit keeps it until the program ends; only SaveChoices
// uses it after that.
std::unique_ptr<TIniFile> Settings;

std::unique_ptr<TIniFileStore> SettingsFileStore() { return win::WindowsIniFile::BesideExecutable(kSettingsFileName); }

// The settings object for a save. Made here when LoadSettings failed before
// making it (out of memory), so a save never meets a null object.
TIniFile& SettingsObject() {
    if (!Settings) Settings = std::make_unique<TIniFile>(SettingsFileStore());
    return *Settings;
}

using cp1251::Literal;
using win::Bounds;
using win::FontDesc;

constexpr FontDesc kWindowFont{L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET};
constexpr FontDesc kButtonFont{L"MS Sans Serif", 13, true, false, RUSSIAN_CHARSET};
constexpr FontDesc kTextFont{L"Courier New", 13, false, false, RUSSIAN_CHARSET, true};
constexpr COLORREF kTextBoxColor = RGB(224, 224, 224);  // 14737632
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 425;

// Which control shows which option. The controls of the options come first in
// the focus order, in the order of this table.
template <class Value, class Shown>
struct Binding {
    Value TOptionSet::*option;
    Shown MainWindow::*control;
};
using BoxBinding = Binding<bool, win::CheckBox>;
using CountBinding = Binding<std::int32_t, win::SpinField>;
using TextBinding = Binding<std::string, win::Edit>;
using OptionBinding = std::variant<BoxBinding, CountBinding, TextBinding>;

constexpr OptionBinding kBindings[] = {
    BoxBinding{&TOptionSet::CB_N, &MainWindow::digitsBox},
    BoxBinding{&TOptionSet::CB_LS, &MainWindow::latinSmallBox},
    BoxBinding{&TOptionSet::CB_LB, &MainWindow::latinCapitalBox},
    BoxBinding{&TOptionSet::CB_RS, &MainWindow::russianSmallBox},
    BoxBinding{&TOptionSet::CB_RB, &MainWindow::russianCapitalBox},
    BoxBinding{&TOptionSet::CB_Iskl, &MainWindow::noRepeatsBox},
    BoxBinding{&TOptionSet::CB_O, &MainWindow::otherBox},
    TextBinding{&TOptionSet::Other, &MainWindow::otherField},
    CountBinding{&TOptionSet::KSimv, &MainWindow::lengthField},
    CountBinding{&TOptionSet::KStrok, &MainWindow::countField},
    BoxBinding{&TOptionSet::CB_S, &MainWindow::saveBox},
};

// Fields of different types are never the same one.
template <class Value>
constexpr bool SameField(Value TOptionSet::*a, Value TOptionSet::*b) {
    return a == b;
}
template <class A, class B>
constexpr bool SameField(A, B) {
    return false;
}

// Each option has one control, and each control one option.
constexpr bool BindsEachOptionOnce() {
    for (const TOption& option : kOptions) {
        int controls = 0;
        for (const OptionBinding& binding : kBindings)
            controls += std::visit([](const auto& row, const auto& shown) { return SameField(row.field, shown.option); },
                                   option, binding);
        if (controls != 1) return false;
    }
    return std::size(kBindings) == std::size(kOptions);
}
static_assert(BindsEachOptionOnce());

// The default of the other-characters field: 31 characters, no blank.
constexpr auto kDefaultOther = Literal(u8"@#$%&№()[]{}=+-*/|\\`~\"'^!?.,:;_");
constexpr auto kHint = Literal(u8"Введи число от 1 до 1024");
// What screen readers call the output area.
constexpr auto kOutputName = Literal(u8"пароли");

}  // namespace

win::FormDesign MainWindow::Design() const { return {std::string(kTitle.view()), kClientWidth, kClientHeight, kWindowFont}; }

void MainWindow::BuildControls() {
    const HFONT windowFont = Font(kWindowFont);
    const HFONT buttonFont = Font(kButtonFont);
    const HFONT textFont = Font(kTextFont);
    const win::Colors textBox{kTextBoxColor, RGB(0, 0, 0)};
    const win::Colors button{std::nullopt, kNavy};

    // In order of creation, which is the stacking order: later lies above.
    // Positions are in the window's client area.
    struct Row {
        win::Control& control;
        win::CreateArgs args;
    };
    const Row layout[] = {
        {outputArea, {ID_OutputArea, Bounds{16, 216, 360, 166}, "", 0, textFont, textBox}},
        {saveGroup, {ID_SaveGroup, Bounds{16, 170, 360, 32}, "", 0, windowFont}},
        {saveBox, {ID_SaveBox, Bounds{28, 180, 280, 17}, Literal(u8"Сохранять настройки при выходе из программы").str(), 0, windowFont}},
        {closeButton, {ID_CloseButton, Bounds{268, 392, 108, 25}, Literal(u8"Закрыть").str(), 0, buttonFont, button}},
        {charactersGroup, {ID_CharactersGroup, Bounds{16, 16, 360, 161}, Literal(u8"Символы пароля").str(), 0, windowFont}},
        {otherField, {ID_OtherField, Bounds{28, 148, 332, 20}, kDefaultOther.str(), 0, textFont, textBox}},
        {countsGroup, {ID_CountsGroup, Bounds{210, 16, 166, 113}, Literal(u8"Количество").str(), 0, windowFont}},
        {lengthLabel, {ID_LengthLabel, Bounds{222, 38, 68, 40}, Literal(u8"количество \r\nсимволов \r\nв пароле").str(), 0, windowFont}},
        {countLabel, {ID_CountLabel, Bounds{222, 86, 68, 28}, Literal(u8"количество \r\nпаролей").str(), 0, windowFont}},
        {digitsBox, {ID_DigitsBox, Bounds{28, 32, 177, 17}, Literal(u8"цифры  ( 0 - 9 )").str(), 0, windowFont}},
        {latinSmallBox, {ID_LatinSmallBox, Bounds{28, 48, 177, 17}, Literal(u8"лат строчные буквы  ( a - z )").str(), 0, windowFont}},
        {latinCapitalBox, {ID_LatinCapitalBox, Bounds{28, 64, 177, 17}, Literal(u8"лат прописные буквы  ( A - Z )").str(), 0, windowFont}},
        {russianSmallBox, {ID_RussianSmallBox, Bounds{28, 80, 177, 17}, Literal(u8"рус строчные буквы  ( а - я )").str(), 0, windowFont}},
        {russianCapitalBox, {ID_RussianCapitalBox, Bounds{28, 96, 177, 17}, Literal(u8"рус прописные буквы  ( А - Я )").str(), 0, windowFont}},
        {noRepeatsBox, {ID_NoRepeatsBox, Bounds{28, 112, 177, 17}, Literal(u8"исключить повторы символов").str(), 0, windowFont}},
        {otherBox, {ID_OtherBox, Bounds{28, 128, 177, 17}, Literal(u8"другие символы:").str(), 0, windowFont}},
        {countField, {ID_CountField, Bounds{305, 91, 56, 20}, "", 0, windowFont, textBox}},
        {helpButton, {ID_HelpButton, Bounds{152, 392, 108, 25}, Literal(u8"Помощь").str(), 0, buttonFont, button}},
        {generateButton, {ID_GenerateButton, Bounds{16, 392, 128, 25}, Literal(u8"Генерировать").str(), BS_DEFPUSHBUTTON, buttonFont, button}},
        {lengthField, {ID_LengthField, Bounds{305, 50, 56, 20}, "", 0, windowFont, textBox}},
    };
    for (const Row& row : layout) Place(row.control, row.args);
    for (win::SpinField* count : {&countField, &lengthField}) count->SetHint(kHint.view());
    // Screen readers name each count field after the label beside it.
    lengthField.SetAccessibleName(lengthLabel.Text());
    countField.SetAccessibleName(countLabel.Text());
    outputArea.SetAccessibleName(kOutputName.str());

    // The window starts with the options' defaults; the other-characters
    // field keeps its layout's text, disabled, its text not being in use.
    ShowOptions(TOptionSet());

    std::vector<win::Control*> focusOrder;
    for (const OptionBinding& binding : kBindings)
        std::visit([&](const auto& row) { focusOrder.push_back(&(this->*row.control)); }, binding);
    focusOrder.insert(focusOrder.end(), {&outputArea, &generateButton, &helpButton, &closeButton});
    SetFocusOrder(std::move(focusOrder));
    SetDefaultButton(generateButton);
    SetCancelButton(closeButton);

    otherBox.OnClick = [this] { OtherBoxClick(); };
    generateButton.OnClick = [this] { GenerateClick(); };
    helpButton.OnClick = [this] { HelpClick(); };
    closeButton.OnClick = [this] { CloseClick(); };
}

void MainWindow::FormCreate() {
    outputArea.ClearOutput();
    TStoredSettings stored = LoadSettings(SettingsFileStore());
    Settings = std::move(stored.file);
    if (stored.options) ShowOptions(*stored.options);
}

void MainWindow::OtherBoxClick() { EnableTexts(ReadOptions()); }

void MainWindow::GenerateClick() {
    GeneratePasswords(ReadOptions(), *randomBytes, outputArea,
                      [](const std::string& text) { win::App().ShowMessage(text, MB_OK); });
}

void MainWindow::HelpClick() { helpWindow->ShowInFront(); }

void MainWindow::CloseClick() { Close(); }

void MainWindow::FormClose(win::CloseAction&) { SaveChoices(); }

void MainWindow::SaveChoices() const { SaveSettings(ReadOptions(), SettingsObject()); }

void MainWindow::FormEndSession() {
    // The session ends right after this: the choices are kept like at a close,
    // but a failure is not shown, since no box may hold up the end.
    try {
        SaveChoices();
    } catch (...) {
    }
}

void MainWindow::ShowOptions(const TOptionSet& options) {
    for (const OptionBinding& binding : kBindings)
        std::visit(Overloaded{
                       [&](const BoxBinding& box) { (this->*box.control).SetChecked(options.*box.option); },
                       [&](const CountBinding& count) { (this->*count.control).SetValue(options.*count.option); },
                       [&](const TextBinding& text) {
                           if (!InUse(TextOption(text.option), options)) return;
                           const win::Edit& field = this->*text.control;
                           field.SetText(options.*text.option);
                           shownTexts_[&field] = {options.*text.option, field.Text()};
                       },
                   },
                   binding);
    EnableTexts(options);
}

// A text's field can be edited exactly while the text is in use.
void MainWindow::EnableTexts(const TOptionSet& options) const {
    for (const OptionBinding& binding : kBindings)
        if (const auto* text = std::get_if<TextBinding>(&binding))
            (this->*text->control).SetEnabled(InUse(TextOption(text->option), options));
}

TOptionSet MainWindow::ReadOptions() const {
    TOptionSet options;
    for (const OptionBinding& binding : kBindings)
        std::visit(Overloaded{
                       [&](const BoxBinding& box) { options.*box.option = (this->*box.control).Checked(); },
                       [&](const CountBinding& count) { options.*count.option = (this->*count.control).Value(); },
                       [&](const TextBinding& text) {
                           const win::Edit& field = this->*text.control;
                           std::string now = field.Text();
                           const auto shown = shownTexts_.find(&field);
                           const bool unedited = shown != shownTexts_.end() && shown->second.shown == now;
                           options.*text.option = unedited ? shown->second.given : std::move(now);
                       },
                   },
                   binding);
    return options;
}
