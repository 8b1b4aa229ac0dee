#pragma once
// Keeping the main window's choices in the settings file from run to run.
#include <memory>

#include "settings/IniFile.h"
#include "settings/IniFileStore.h"
#include "settings/SettingsControls.h"

// The settings file's name; it lies in the folder of the executable.
inline constexpr char kSettingsFileName[] = "Vantrel.ini";

// Creates the settings object on `file` and, when the stored save box is
// checked, puts the stored choices into the controls, reading the file once.
// Fails only when memory does not hold the settings object: what is
// missing or does not parse gives the key's default. The settings object is
// kept by the caller for SaveSettings until the program ends.
std::unique_ptr<TIniFile> LoadSettings(TSettingsControls& controls, std::unique_ptr<TIniFileStore> file);

// When the save box is checked, writes the controls' choices in one write of
// the file. A write that fails throws EIniFileException and leaves the file
// as it was.
void SaveSettings(const TSettingsControls& controls, TIniFile& settings);
