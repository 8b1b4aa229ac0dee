#pragma once
// Keeping the main window's choices in the settings file from run to run.
#include <memory>
#include <optional>

#include "generator/OptionSet.h"
#include "settings/IniFile.h"
#include "settings/IniFileStore.h"

// The settings file's name; it lies in the folder of the executable.
inline constexpr char kSettingsFileName[] = "Vantrel.ini";

struct TStoredSettings {
    // Kept by the caller for SaveSettings until the program ends.
    std::unique_ptr<TIniFile> file;
    // None when the stored save box is clear: then nothing of the file counts.
    // A text not in use is not read and holds its option's default.
    std::optional<TOptionSet> options;
};

// Creates the settings object on `file` and reads the stored choices, reading
// the file once. Fails only when memory does not hold the settings object:
// what is missing or does not parse gives the key's default, and a count is
// given as stored, in range or not.
TStoredSettings LoadSettings(std::unique_ptr<TIniFileStore> file);

// When the save box of `options` is ticked, writes `options` in one write of
// the file; a text not in use is not written, so its stored value stays. A
// write that fails throws EIniFileException and leaves the file as it was.
void SaveSettings(const TOptionSet& options, TIniFile& settings);
