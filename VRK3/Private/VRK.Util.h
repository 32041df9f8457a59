// Porting-layer utilities: the single text-conversion service (narrow, native 32-bit wide, the
// 16-bit Windows wide form and the Windows code pages), small text helpers and the assertion
// report.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// The platform string object (Compat/CoreFoundation/CFString.h).
typedef const struct __CFString* CFStringRef;

namespace VRK {

// Text encodings. WinA stands for the Windows ANSI code page of this installation and is resolved
// (from the first interface language) before any conversion.
enum StrEnc : int32_t {
    UTF8 = 0,
    UCS2LE = 1,
    UCS2BE = 2,
    UCS2 = 3,
    UTF16LE = 4,
    UTF16BE = 5,
    UTF16 = 6,
    UTF32LE = 7,
    UTF32BE = 8,
    UTF32 = 9,
    ASCII = 10,
    CP932 = 11,
    CP949 = 12,
    CP950 = 13,
    CP936 = 14,
    CP1250 = 15,
    CP1251 = 16,
    CP1252 = 17,
    MacRoman = 18,
    ISO8859_1 = 19,
    WinA = 20,
};

// A conversion: source encoding, then destination encoding.
struct StrConv {
    StrEnc from;
    StrEnc to;
};

// The usual pairs: narrow UTF-8 to and from the native wide form.
constexpr StrConv kUTF8ToWide{UTF8, UTF32LE};
constexpr StrConv kWideToUTF8{UTF32LE, UTF8};

// The converter's name of an encoding (values outside 1..19 count as UTF-8).
const char* StrEncConverterName(StrEnc enc);
// WinA resolved to the ANSI encoding of the installation; every other value unchanged.
StrEnc ResolveStrEnc(StrEnc enc);
// The ANSI encoding for an interface language index (CP1252 for English and unknown indices).
StrEnc StrEncWinAForLanguage(int32_t language);

int StrEncToWinCodePage(StrEnc enc);
StrEnc WinCodePageToStrEnc(int codePage);

// True when `length` units of `s` (-1: up to the terminator) convert without an invalid or
// incomplete sequence and without a character that the destination lacks.
template <typename T>
bool StrValid(const T* s, size_t length, StrConv conv);

// Conversions. They never fail: invalid input is dropped and characters the destination lacks
// are approximated. Fixed buffers (sizes in destination units) always end up terminated and are
// cut before the first character that does not fit, never inside one.
std::string& StrCopy(std::string& dst, const char* src, StrConv conv);
char* StrCopy(char* dst, size_t size, const std::string& src, StrConv conv);
std::string& StrCopy(std::string& dst, const wchar_t* src, StrConv conv);
std::string& StrCopy(std::string& dst, const wchar_t* src, size_t length, StrConv conv);
char* StrCopy(char* dst, size_t size, const wchar_t* src, StrConv conv);
std::u16string& StrCopy(std::u16string& dst, const char* src, StrConv conv);
char16_t* StrCopy(char16_t* dst, size_t size, const wchar_t* src, StrConv conv);
std::wstring& StrCopy(std::wstring& dst, const std::string& src, StrConv conv);
std::wstring& StrCopy(std::wstring& dst, const char* src, StrConv conv);
std::wstring& StrCopy(std::wstring& dst, const char* src, size_t length, StrConv conv);
wchar_t* StrCopy(wchar_t* dst, size_t size, const std::string& src, StrConv conv);
wchar_t* StrCopy(wchar_t* dst, size_t size, const char* src, StrConv conv);
wchar_t* StrCopy(wchar_t* dst, size_t size, const char16_t* src, StrConv conv);

// Conversions with the platform's string objects, in one encoding (WinA resolved first; the UCS-2
// forms and unknown values count as UTF-8).
// The whole string; a null string, or one with a character the encoding lacks, gives "".
std::string& StrCopy(std::string& dst, CFStringRef src, StrEnc enc);
// As many whole characters as fit in size - 1 bytes, stopping at the first one the encoding
// lacks, then a terminator. A null buffer or a size of 0 does nothing; a null string gives "".
char* StrCopy(char* buf, size_t size, CFStringRef src, StrEnc enc);
// `out` = a new platform string from the text (a null pointer counts as ""), or null when the
// bytes are not valid in the encoding. The caller owns it; the previous value of `out` is not
// released.
CFStringRef& StrCopy(CFStringRef& out, const std::string& src, StrEnc enc);
CFStringRef& StrCopy(CFStringRef& out, const char* src, StrEnc enc);

// printf-style formatting into a std::string (cut at 4095 characters).
std::string StringF(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StringF(const char* format, va_list args);

// Replaces every occurrence of `what` in `text` by `with`. With `rescan`, the search goes on at
// the replaced occurrence's position, so inserted text is searched again. An empty `what`
// changes nothing; a rescan whose replacement contains `what` could never end and is done as a
// single pass instead.
template <typename T>
void Replace(std::basic_string<T>& text, const std::basic_string<T>& what, const std::basic_string<T>& with,
             bool rescan);

}  // namespace VRK

// The directory-change notification manager. Nothing creates its instance; Shutdown only takes
// and releases the manager's lock when no instance exists.
class VRKNotificationMgr {
public:
    static void Shutdown();
};

// Stops the file-change notification manager (at process end).
void VRKShutdownChangeNotification();

extern "C" {
// The assertion-failure hook: one line on standard error, then back to the caller.
void __assert_rtn(const char* function, const char* file, int line, const char* expression);
}
