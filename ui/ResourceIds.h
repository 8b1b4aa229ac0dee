#pragma once
// Every resource and control identifier of the program. Also read by the
// end-to-end tests, which find controls by these numbers: keep one
// "#define NAME number" per line.

// Main window (mainWindow), named as in the window's layout.
#define ID_CharactersGroup 1001
#define ID_DigitsBox 1002
#define ID_LatinSmallBox 1003
#define ID_LatinCapitalBox 1004
#define ID_RussianSmallBox 1005
#define ID_RussianCapitalBox 1006
#define ID_NoRepeatsBox 1007
#define ID_OtherBox 1008
#define ID_OtherField 1009
#define ID_CountsGroup 1010
#define ID_LengthLabel 1011
#define ID_CountLabel 1012
#define ID_LengthField 1013
#define ID_CountField 1014
#define ID_SaveGroup 1015
#define ID_SaveBox 1016
#define ID_OutputArea 1017
#define ID_GenerateButton 1018
#define ID_HelpButton 1019
#define ID_CloseButton 1020

// Help window (helpWindow).
#define ID_HelpText 2001
#define ID_Credits 2002
#define ID_ProgramName 2003
#define ID_SiteLink 2004
#define ID_MailLink 2005

// The text box inside a count field.
#define ID_SpinField_Edit 3001
