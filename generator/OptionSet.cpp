#include "generator/OptionSet.h"

TOptionSet::TOptionSet() {
    ForEachOption([this](const auto& option) { this->*option.field = option.defaultValue; });
}
