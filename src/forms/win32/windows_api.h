// The Windows API as the layer uses it. Its colour macros (RGB, GetRValue...)
// are undone: the program's colours.h defines functions of the same names
// and values.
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
