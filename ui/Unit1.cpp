#include "ui/Unit1.h"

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
        {Edit_Other, {ID_Edit_Other, Bounds{28, 148, 332, 20}, kDefaultOther.str(), WS_DISABLED, textFont, textBox}},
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

    // The window starts with the options' defaults, except that the
    // other-characters field keeps its layout's text: a settings file without
    // the key gives the empty text instead.
    ForEachOption(Overloaded{
        [this](const TBoxOption& option) { SetChecked(option.control, option.defaultValue); },
        [this](const TCountOption& option) { SetCountValue(option.control, option.defaultValue); },
        [](const TTextOption&) {},
    });

    SetFocusOrder({&CB_N, &CB_LS, &CB_LB, &CB_RS, &CB_RB, &CB_Iskl, &CB_O, &Edit_Other, &RxSpin_Simv, &RxSpin_Strok, &CB_S,
                   &Memo1, &But_Start, &But_Help, &But_Close});
    SetDefaultButton(But_Start);
    SetCancelButton(But_Close);

    CB_O.OnClick = [this] { CB_OClick(); };
    But_Start.OnClick = [this] { But_StartClick(); };
    But_Help.OnClick = [this] { But_HelpClick(); };
    But_Close.OnClick = [this] { But_CloseClick(); };
}

void TForm1::FormCreate() {
    Memo1.ClearOutput();
    Settings = LoadSettings(*this, SettingsFileStore());
}

void TForm1::CB_OClick() { Edit_Other.SetEnabled(CB_O.Checked()); }

void TForm1::But_StartClick() {
    TOptionSet options;
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) { options.*option.field = Checked(option.control); },
        [&](const TCountOption& option) { options.*option.field = CountValue(option.control); },
        [&](const TTextOption& option) { options.*option.field = OtherText(); },
    });
    GeneratePasswords(options, Memo1, [](const std::string& text) { win::App().ShowMessage(text, MB_OK); });
}

void TForm1::But_HelpClick() { Form2->ShowInFront(); }

void TForm1::But_CloseClick() { Close(); }

void TForm1::FormClose(win::CloseAction&) { SaveChoices(); }

void TForm1::SaveChoices() const { SaveSettings(*this, SettingsObject()); }

void TForm1::FormEndSession() {
    // The session ends right after this: the choices are kept like at a close,
    // but a failure is not shown, since no box may hold up the end.
    try {
        SaveChoices();
    } catch (...) {
    }
}

const win::CheckBox& TForm1::Box(TBox box) const {
    switch (box) {
    case TBox::CB_N: return CB_N;
    case TBox::CB_LS: return CB_LS;
    case TBox::CB_LB: return CB_LB;
    case TBox::CB_RS: return CB_RS;
    case TBox::CB_RB: return CB_RB;
    case TBox::CB_Iskl: return CB_Iskl;
    case TBox::CB_O: return CB_O;
    case TBox::CB_S: break;
    }
    return CB_S;
}

const win::SpinField& TForm1::Count(TCount field) const {
    return field == TCount::KSimv ? RxSpin_Simv : RxSpin_Strok;
}

bool TForm1::Checked(TBox box) const { return Box(box).Checked(); }
void TForm1::SetChecked(TBox box, bool checked) { Box(box).SetChecked(checked); }
std::int32_t TForm1::CountValue(TCount field) const { return Count(field).Value(); }
void TForm1::SetCountValue(TCount field, std::int32_t value) { Count(field).SetValue(value); }
std::string TForm1::OtherText() const { return Edit_Other.Text(); }
void TForm1::SetOtherText(const std::string& text) { Edit_Other.SetText(text); }
