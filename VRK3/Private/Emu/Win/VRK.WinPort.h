// Bridges between the 16-bit Windows wide form and the native 32-bit wide strings, the Mac time
// stamp conversion and the resource-override look-ups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace CF {
class Dictionary;
}

// A 16-bit Windows wide string (UTF-16, as Windows stores it) to the native wide string, and
// back, into `size` units, always terminated. Characters outside the Basic Multilingual Plane
// travel as surrogate pairs, as they do on Windows.
wchar_t* VRK_WinWToNativeWStrNullTerm(wchar_t* dst, int size, const char16_t* src);
char16_t* VRK_NativeWToWinWStrNullTerm(char16_t* dst, int size, const wchar_t* src);

// Seconds since 1 January 1904 to seconds since 1 January 1970, in 32 bits.
void MacSecondsToTimet(uint32_t seconds, int32_t* out);

// Status values of the resource look-ups.
enum : int {
    kResNoErr = 0,
    kResParamErr = -50,
    kResFileNotFound = -43,
};

// The resource-override file "Win32 Resource Overrides.plist" of the main bundle's resources: a
// dictionary per resource type, mapping resource numbers (decimal) to file names.
std::unique_ptr<CF::Dictionary> Win32Res_CopyDictForResourceType(const char* type);
int Win32Res_GetFileNameForResourceNum(const char* type, int number, char* buf, int size);
// The full path of the cursor resource `name` in the resources' "Cursors" folder, into `path`
// (1024 bytes). A name that would leave that folder is not found.
int Win32Res_GetCursorPath(const char* name, char* path);

namespace VRK {

// The look-ups above against a given resources folder.
std::unique_ptr<CF::Dictionary> Win32ResDictIn(const std::string& resources, const char* type);
int Win32ResFileNameIn(const std::string& resources, const char* type, int number, char* buf, int size);
int Win32ResCursorPathIn(const std::string& resources, const char* name, char* path);

}  // namespace VRK
