#pragma once

#include "platform/io/device_language.h"

namespace quibo::testing {

/// The 22 languages the game has texts for, one device language each.
inline constexpr SystemLanguage kGameLanguages[] = {
    SystemLanguage::English,    SystemLanguage::Arabic,     SystemLanguage::Japanese, SystemLanguage::Catalan,
    SystemLanguage::Chinese,    SystemLanguage::Danish,     SystemLanguage::Dutch,    SystemLanguage::Finnish,
    SystemLanguage::French,     SystemLanguage::German,     SystemLanguage::Hebrew,   SystemLanguage::Indonesian,
    SystemLanguage::Italian,    SystemLanguage::Korean,     SystemLanguage::Norwegian, SystemLanguage::Portuguese,
    SystemLanguage::Russian,    SystemLanguage::Spanish,    SystemLanguage::Swedish,  SystemLanguage::Thai,
    SystemLanguage::Ukrainian,  SystemLanguage::Vietnamese,
};

}  // namespace quibo::testing
