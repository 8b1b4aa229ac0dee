#include "ui/Unit1.h"

#include <iterator>
#include <variant>
#include <vector>

#include "common/Cp1251.h"
#include "common/Overloaded.h"
#include "generator/GeneratePasswords.h"
#include "settings/Settings.h"
#include "ui/ResourceIds.h"
#include "ui/Title.h"
#include "ui/Unit2.h"
#include "win/Application.h"
#include "win/WindowsIniFile.h"

TForm1* Form1 = nullptr;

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
constexpr FontDesc kTextFont{L"Courier New", 13, false, false, RUSSIAN_CHARSET};
constexpr COLORREF kTextBoxColor = RGB(224, 224, 224);  // 14737632
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 425;

// Which control shows which option. The controls of the options come first in
// the focus order, in the order of this table.
template <class Value, class Shown>
struct Binding {
    Value TOptionSet::*option;
    Shown TForm1::*control;
};
using BoxBinding = Binding<bool, win::CheckBox>;
using CountBinding = Binding<std::int32_t, win::SpinField>;
using TextBinding = Binding<std::string, win::Edit>;
using OptionBinding = std::variant<BoxBinding, CountBinding, TextBinding>;

constexpr OptionBinding kBindings[] = {
    BoxBinding{&TOptionSet::CB_N, &TForm1::CB_N},
    BoxBinding{&TOptionSet::CB_LS, &TForm1::CB_LS},
    BoxBinding{&TOptionSet::CB_LB, &TForm1::CB_LB},
    BoxBinding{&TOptionSet::CB_RS, &TForm1::CB_RS},
    BoxBinding{&TOptionSet::CB_RB, &TForm1::CB_RB},
    BoxBinding{&TOptionSet::CB_Iskl, &TForm1::CB_Iskl},
    BoxBinding{&TOptionSet::CB_O, &TForm1::CB_O},
    TextBinding{&TOptionSet::Other, &TForm1::Edit_Other},
    CountBinding{&TOptionSet::KSimv, &TForm1::RxSpin_Simv},
    CountBinding{&TOptionSet::KStrok, &TForm1::RxSpin_Strok},
    BoxBinding{&TOptionSet::CB_S, &TForm1::CB_S},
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

win::FormDesign TForm1::Design() const { return {std::string(kTitle.view()), kClientWidth, kClientHeight, kWindowFont}; }

void TForm1::BuildControls() {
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
        {Memo1, {ID_Memo1, Bounds{16, 216, 360, 166}, "", 0, textFont, textBox}},
        {GBox_Save, {ID_GBox_Save, Bounds{16, 170, 360, 32}, "", 0, windowFont}},
        {CB_S, {ID_CB_S, Bounds{28, 180, 280, 17}, Literal(u8"Сохранять настройки при выходе из программы").str(), 0, windowFont}},
        {But_Close, {ID_But_Close, Bounds{268, 392, 108, 25}, Literal(u8"Закрыть").str(), 0, buttonFont, button}},
        {GBox_Simv, {ID_GBox_Simv, Bounds{16, 16, 360, 161}, Literal(u8"Символы пароля").str(), 0, windowFont}},
        {Edit_Other, {ID_Edit_Other, Bounds{28, 148, 332, 20}, kDefaultOther.str(), 0, textFont, textBox}},
        {GBox_Kolvo, {ID_GBox_Kolvo, Bounds{210, 16, 166, 113}, Literal(u8"Количество").str(), 0, windowFont}},
        {Lab_Simv, {ID_Lab_Simv, Bounds{222, 38, 68, 40}, Literal(u8"количество \r\nсимволов \r\nв пароле").str(), 0, windowFont}},
        {Lab_Strok, {ID_Lab_Strok, Bounds{222, 86, 68, 28}, Literal(u8"количество \r\nпаролей").str(), 0, windowFont}},
        {CB_N, {ID_CB_N, Bounds{28, 32, 177, 17}, Literal(u8"цифры  ( 0 - 9 )").str(), 0, windowFont}},
        {CB_LS, {ID_CB_LS, Bounds{28, 48, 177, 17}, Literal(u8"лат строчные буквы  ( a - z )").str(), 0, windowFont}},
        {CB_LB, {ID_CB_LB, Bounds{28, 64, 177, 17}, Literal(u8"лат прописные буквы  ( A - Z )").str(), 0, windowFont}},
        {CB_RS, {ID_CB_RS, Bounds{28, 80, 177, 17}, Literal(u8"рус строчные буквы  ( а - я )").str(), 0, windowFont}},
        {CB_RB, {ID_CB_RB, Bounds{28, 96, 177, 17}, Literal(u8"рус прописные буквы  ( А - Я )").str(), 0, windowFont}},
        {CB_Iskl, {ID_CB_Iskl, Bounds{28, 112, 177, 17}, Literal(u8"исключить повторы символов").str(), 0, windowFont}},
        {CB_O, {ID_CB_O, Bounds{28, 128, 177, 17}, Literal(u8"другие символы:").str(), 0, windowFont}},
        {RxSpin_Strok, {ID_RxSpin_Strok, Bounds{305, 91, 56, 20}, "", 0, windowFont, textBox}},
        {But_Help, {ID_But_Help, Bounds{152, 392, 108, 25}, Literal(u8"Помощь").str(), 0, buttonFont, button}},
        {But_Start, {ID_But_Start, Bounds{16, 392, 128, 25}, Literal(u8"Генерировать").str(), BS_DEFPUSHBUTTON, buttonFont, button}},
        {RxSpin_Simv, {ID_RxSpin_Simv, Bounds{305, 50, 56, 20}, "", 0, windowFont, textBox}},
    };
    for (const Row& row : layout) Place(row.control, row.args);
    for (win::SpinField* count : {&RxSpin_Strok, &RxSpin_Simv}) count->SetHint(kHint.view());
    // Screen readers name each count field after the label beside it.
    RxSpin_Simv.SetAccessibleName(Lab_Simv.Text());
    RxSpin_Strok.SetAccessibleName(Lab_Strok.Text());
    Memo1.SetAccessibleName(kOutputName.str());

    // The window starts with the options' defaults; the other-characters
    // field keeps its layout's text, disabled, its text not being in use.
    ShowOptions(TOptionSet());

    std::vector<win::Control*> focusOrder;
    for (const OptionBinding& binding : kBindings)
        std::visit([&](const auto& row) { focusOrder.push_back(&(this->*row.control)); }, binding);
    focusOrder.insert(focusOrder.end(), {&Memo1, &But_Start, &But_Help, &But_Close});
    SetFocusOrder(std::move(focusOrder));
    SetDefaultButton(But_Start);
    SetCancelButton(But_Close);

    CB_O.OnClick = [this] { CB_OClick(); };
    But_Start.OnClick = [this] { But_StartClick(); };
    But_Help.OnClick = [this] { But_HelpClick(); };
    But_Close.OnClick = [this] { But_CloseClick(); };
}

void TForm1::FormCreate() {
    Memo1.ClearOutput();
    TStoredSettings stored = LoadSettings(SettingsFileStore());
    Settings = std::move(stored.file);
    if (stored.options) ShowOptions(*stored.options);
}

void TForm1::CB_OClick() { EnableTexts(ReadOptions()); }

void TForm1::But_StartClick() {
    GeneratePasswords(ReadOptions(), Memo1, [](const std::string& text) { win::App().ShowMessage(text, MB_OK); });
}

void TForm1::But_HelpClick() { Form2->ShowInFront(); }

void TForm1::But_CloseClick() { Close(); }

void TForm1::FormClose(win::CloseAction&) { SaveChoices(); }

void TForm1::SaveChoices() const { SaveSettings(ReadOptions(), SettingsObject()); }

void TForm1::FormEndSession() {
    // The session ends right after this: the choices are kept like at a close,
    // but a failure is not shown, since no box may hold up the end.
    try {
        SaveChoices();
    } catch (...) {
    }
}

void TForm1::ShowOptions(const TOptionSet& options) {
    for (const OptionBinding& binding : kBindings)
        std::visit(Overloaded{
                       [&](const BoxBinding& box) { (this->*box.control).SetChecked(options.*box.option); },
                       [&](const CountBinding& count) { (this->*count.control).SetValue(options.*count.option); },
                       [&](const TextBinding& text) {
                           if (InUse(TextOption(text.option), options))
                               (this->*text.control).SetText(options.*text.option);
                       },
                   },
                   binding);
    EnableTexts(options);
}

// A text's field can be edited exactly while the text is in use.
void TForm1::EnableTexts(const TOptionSet& options) const {
    for (const OptionBinding& binding : kBindings)
        if (const auto* text = std::get_if<TextBinding>(&binding))
            (this->*text->control).SetEnabled(InUse(TextOption(text->option), options));
}

TOptionSet TForm1::ReadOptions() const {
    TOptionSet options;
    for (const OptionBinding& binding : kBindings)
        std::visit(Overloaded{
                       [&](const BoxBinding& box) { options.*box.option = (this->*box.control).Checked(); },
                       [&](const CountBinding& count) { options.*count.option = (this->*count.control).Value(); },
                       [&](const TextBinding& text) { options.*text.option = (this->*text.control).Text(); },
                   },
                   binding);
    return options;
}
