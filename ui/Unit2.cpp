#include "ui/Unit2.h"

#include "generator/Cp1251.h"

TForm2* Form2 = nullptr;

win::FormSpec TForm2::Spec() const {
    return {cp1251::Literal(u8"Помощь").str(), 392, 423, win::FontSpec{L"MS Sans Serif", 11}, true};
}

void TForm2::BuildControls() {}
