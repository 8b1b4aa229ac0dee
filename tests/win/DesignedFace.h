#pragma once
// Whether a control's font names the face of the design. Under Wine a face
// that resolves to a font whose positioning Wine faults on gives way to a
// stand-in (win::CreateFontFor says why); anywhere else the face is the
// design's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/Font.h"
#include "win/Text.h"

namespace wintest {

inline ::testing::AssertionResult NamesTheDesignedFace(HFONT font, const wchar_t* designed) {
    LOGFONTW given{};
    if (!font || !GetObjectW(font, sizeof given, &given)) return ::testing::AssertionFailure() << "no font";
    const std::wstring face = given.lfFaceName;
    if (face == designed) return ::testing::AssertionSuccess();
    LOGFONTW asked = given;
    wcsncpy(asked.lfFaceName, designed, LF_FACESIZE - 1);
    const HFONT designedFont = CreateFontIndirectW(&asked);
    const bool designedFaults = win::FaultsUnderWine(designedFont);
    DeleteObject(designedFont);
    auto failure = [&] {
        return ::testing::AssertionFailure() << "names " << win::Narrow(face) << ", not " << win::Narrow(designed);
    };
    if (!win::RunningUnderWine()) return failure() << " (not under Wine, where no face stands in)";
    if (!designedFaults) return failure() << " (Wine does not fault on the system's font for it)";
    if (win::FaultsUnderWine(font)) return failure() << " (and Wine faults on the stand-in too)";
    return ::testing::AssertionSuccess();
}

}  // namespace wintest
