#pragma once
// Every resource and control identifier of the program. Also read by the
// end-to-end tests, which find controls by these numbers: keep one
// "#define NAME number" per line.

// Main window (Form1), named as in the window's layout.
#define ID_GBox_Simv 1001
#define ID_CB_N 1002
#define ID_CB_LS 1003
#define ID_CB_LB 1004
#define ID_CB_RS 1005
#define ID_CB_RB 1006
#define ID_CB_Iskl 1007
#define ID_CB_O 1008
#define ID_Edit_Other 1009
#define ID_GBox_Kolvo 1010
#define ID_Lab_Simv 1011
#define ID_Lab_Strok 1012
#define ID_RxSpin_Simv 1013
#define ID_RxSpin_Strok 1014
#define ID_GBox_Save 1015
#define ID_CB_S 1016
#define ID_Memo1 1017
#define ID_But_Start 1018
#define ID_But_Help 1019
#define ID_But_Close 1020

// Help window (Form2).
#define ID_Help_Memo1 2001
#define ID_Help_Memo2 2002
#define ID_SText_PName 2003
#define ID_SText_Site 2004
#define ID_SText_Post 2005

// The text box inside a count field.
#define ID_SpinField_Edit 3001
