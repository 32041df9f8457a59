// Windows calls of the legacy program that this platform does not supply: dialogs, GDI fonts and
// text, URL cracking and image digests. Each does nothing and reports what Windows reports when
// it has nothing to do; callers take the failure path (the legacy glyph rasteriser makes no glyph
// images, the system dialogs return 0, the URL splitter returns false).
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Public/Emu/Win/VRK.ImageHlp.h"
#include "VRK3/Public/Emu/Win/VRK.WinINet.h"

// ---- Dialogs ----

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return 0; }
BOOL EndDialog(HWND, INT_PTR) { return 0; }
BOOL SetDlgItemTextA(HWND, int, LPCSTR) { return 0; }

// ---- Fonts and text ----

HFONT CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR)
{
    return nullptr;
}
COLORREF SetTextColor(HDC, COLORREF) { return CLR_INVALID; }
BOOL TextOutW(HDC, int, int, LPCWSTR, int) { return 0; }
BOOL GetCharWidthA(HDC, UINT, UINT, int*) { return 0; }
BOOL GetCharWidthW(HDC, UINT, UINT, int*) { return 0; }
BOOL GetTextMetricsA(HDC, TEXTMETRICA*) { return 0; }
UINT SetTextAlign(HDC, UINT) { return 0; }
COLORREF SetBkColor(HDC, COLORREF) { return 0; }

// ---- URLs and image digests ----

BOOL InternetCrackUrlA(LPCSTR, DWORD, DWORD, URL_COMPONENTSA*) { return 0; }
BOOL ImageGetDigestStream(HANDLE, DWORD, DIGEST_FUNCTION, DIGEST_HANDLE) { return 0; }
