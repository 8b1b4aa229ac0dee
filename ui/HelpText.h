#pragma once
// The texts of the help window: the help itself and the credit lines of the
// header. No window code.
#include <string>

#include "common/Cp1251.h"

namespace help {

// The help text, line by line as the memo's lines hold them: every line ends
// with CR LF. The first five lines are empty, so that the header lying over
// the top of the memo hides nothing until the text is scrolled.
inline constexpr auto kHelpText = cp1251::Literal(
    u8"\r\n"
    u8"\r\n"
    u8"\r\n"
    u8"\r\n"
    u8"\r\n"
    u8"     Программа предназначена для генерирования \r\n"
    u8" одновременно нескольких паролей из случайных \r\n"
    u8" символов.\r\n"
    u8"\r\n"
    u8"     Для генерирования паролей:\r\n"
    u8"     - Укажите символы, из которых должен состоять \r\n"
    u8"       пароль.\r\n"
    u8"     - Укажите количество символов в пароле\r\n"
    u8"       (от 1 до 1024).\r\n"
    u8"     - Укажите количество выводимых на экран строк с \r\n"
    u8"       паролями (от 1 до 1024).\r\n"
    u8"\r\n"
    u8"     После генерирования паролей любой из них можно \r\n"
    u8" отредактировать в текстовом поле.\r\n"
    u8"\r\n"
    u8"     Понравившийся пароль выделяем мышкой дважды \r\n"
    u8" щелкнув по нему левой кнопкой и копируем его в \r\n"
    u8" буфер обмена через контекстное меню. Далее его \r\n"
    u8" можно сохранить в текстовом файле или сразу \r\n"
    u8" вставить в нужную программу.\r\n"
    u8"\r\n"
    u8"     Максимальное число символов в текстовом поле - \r\n"
    u8" около 56 000, поэтому если одно из значений \r\n"
    u8" (количество символов в пароле или количество \r\n"
    u8" паролей) указано максимальным (1024), то дугое \r\n"
    u8" значение при генерировании паролей будет принято \r\n"
    u8" только около 52-54.\r\n"
    u8"\r\n"
    u8"     Для сохранения настроек до следующего запуска \r\n"
    u8" программы поставьте флажок \"Сохранять настройки \r\n"
    u8" при выходе из программы\".\r\n"
    u8"\r\n"
    u8"\r\n"
    u8"     - - - \r\n"
    u8"     Автор не несет ответственности за моральный и \r\n"
    u8" материальный ущерб, связанный с использованием \r\n"
    u8" данной программы.\r\n"
    u8"\r\n"
    u8"\r\n");

// The blanks between the place and the date that push the date to the right
// end of the credit memo in its font.
inline constexpr std::size_t kDateGap = 73;

// The credit memo's text: three empty lines under the program's name and the
// web address, then the place at the left and the month and year at the right,
// with room between them for the author's name, whose label lies over the line.
// A font with wider blanks needs a narrower gap.
std::string CreditText(std::size_t dateGap = kDateGap);
// Its fourth line alone, without the line end.
std::string CreditLine(std::size_t dateGap);

}  // namespace help
