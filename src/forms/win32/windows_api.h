// The Windows API as the layer uses it. Its colour and character-set macros
// (RGB, GetRValue..., ANSI_CHARSET...) are undone: the program's colors.h
// and font.h define functions and constants of the same names and values.
#pragma once

#ifndef UNICODE
#define UNICODE  // the wide forms of the API's macros (IDC_ARROW, MAKEINTATOM...)
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
#undef RUSSIAN_CHARSET
