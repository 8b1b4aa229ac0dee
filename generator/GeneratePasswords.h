#pragma once
#include <cstdint>

#include "common/Cp1251.h"
#include "common/RandomBytes.h"
#include "generator/OptionSet.h"
#include "generator/OutputArea.h"

inline constexpr auto kWarnNoCharacters = cp1251::Literal(u8"Выбери символы пароля!");
inline constexpr auto kWarnPoolTooShort = cp1251::Literal(u8"Возможное число символов меньше требуемого!");
inline constexpr auto kWarnNoRandomBytes =
    cp1251::Literal(u8"Не удалось получить случайные числа от системы, пароли не созданы!");

// Counts above this reach the command only when typed past the count
// fields' range; they are served as this many so one command stays bounded.
inline constexpr std::int32_t kMaxServedCount = 1024;

// The Generate command: fills `output` with KStrok passwords of KSimv
// characters drawn with `randomBytes`, or tells the user through
// `showWarning` why it cannot. When `randomBytes` fails, `output` is left as
// it was.
void GeneratePasswords(const TOptionSet& options, TRandomBytes& randomBytes, TOutputArea& output,
                       const ShowWarningFn& showWarning);
