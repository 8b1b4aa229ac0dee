#pragma once
#include <cstdint>
#include <string>

// The choices of the main window, named as their settings keys.
struct TOptionSet {
    bool CB_N = true;      // digits 0-9
    bool CB_LS = true;     // Latin a-z
    bool CB_LB = false;    // Latin A-Z
    bool CB_RS = false;    // Russian small letters (cp1251 0xE0-0xFF)
    bool CB_RB = false;    // Russian capitals (cp1251 0xC0-0xDF)
    bool CB_Iskl = false;  // no pool position twice within one password
    bool CB_O = false;     // the Other text joins the pool
    bool CB_S = false;     // save the choices when the main window closes
    std::int32_t KSimv = 5;    // characters per password
    std::int32_t KStrok = 10;  // number of passwords
    std::string Other;         // cp1251 bytes
};
