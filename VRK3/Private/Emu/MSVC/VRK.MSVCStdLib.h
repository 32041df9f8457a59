// Run-time functions of the MSVC library that the engine relies on, with their Windows results.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"  // the MSVC random generator

struct stat;

typedef int errno_t;
typedef size_t rsize_t;

#define _TRUNCATE (static_cast<size_t>(-1))
#define STRUNCATE 80

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Case-insensitive comparison. _stricmp compares the lowered bytes as unsigned, _strnicmp as
// signed (so bytes 0x80..0xFF sort above ASCII in one and below it in the other, as on Windows).
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, int n);
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
char* _strlwr(char* text);
char* _strupr(char* text);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsupr(wchar_t* text);
char* _strdup(const char* text);
int _finite(double x);

// Integer to text: radix 2..36, lowercase digits. Only radix 10 writes a sign; any other radix
// writes the 32-bit pattern as an unsigned number (`long` is 32 bits on Windows).
char* _itoa(int value, char* buf, int radix);
char* _ltoa(long value, char* buf, int radix);
wchar_t* _itow(int value, wchar_t* buf, int radix);
wchar_t* _ltow(long value, wchar_t* buf, int radix);
errno_t _i64toa_s(long long value, char* buf, size_t size, int radix);
long long _atoi64(const char* text);
long long _wtoi64(const wchar_t* text);
// Converts at most `count` bytes (or as many as fit with _TRUNCATE) into `dst`, always terminated;
// with a null `dst` and size 0 it only measures. `converted` receives the bytes written with the
// terminator. Returns 0, STRUNCATE when _TRUNCATE cut the text, ERANGE when it does not fit,
// EILSEQ for a character the locale cannot write, EINVAL for missing arguments.
errno_t wcstombs_s(size_t* converted, char* dst, size_t dstSize, const wchar_t* src, size_t count);

// Wide formatting with the C99 contract: at most count - 1 characters and a terminator; returns
// the full length of the output.
int vrk_vsnprintf_wchar_t(wchar_t* buf, size_t count, const wchar_t* format, va_list args);
// The MSVC truncation rule: when the output fills the buffer there is no terminator; the result
// is the length when it fitted or filled the buffer exactly, else -1.
int _vsnprintf(char* buf, size_t count, const char* format, va_list args);
int _snprintf(char* buf, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int _vsnwprintf(wchar_t* buf, size_t count, const wchar_t* format, va_list args);
int _snwprintf(wchar_t* buf, size_t count, const wchar_t* format, ...);

// The checked forms: a failed parameter check ends the process through the invalid-parameter
// handler.
int sprintf_s(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int vsprintf_s(char* buf, size_t size, const char* format, va_list args);
int swprintf_s(wchar_t* buf, size_t size, const wchar_t* format, ...);
int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* format, va_list args);
int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* format, va_list args);
errno_t strcpy_s(char* dst, rsize_t size, const char* src);
errno_t strcat_s(char* dst, rsize_t size, const char* src);
errno_t strncpy_s(char* dst, rsize_t size, const char* src, rsize_t count);
errno_t wcscpy_s(wchar_t* dst, rsize_t size, const wchar_t* src);
errno_t wcscat_s(wchar_t* dst, rsize_t size, const wchar_t* src);
errno_t wcsncat_s(wchar_t* dst, rsize_t size, const wchar_t* src, rsize_t count);

// Scanning of at most `length` characters of `input`.
int _snscanf(const char* input, size_t length, const char* format, ...) __attribute__((format(scanf, 3, 4)));
int _snwscanf(const wchar_t* input, size_t length, const wchar_t* format, ...);

// Paths. _makepath writes at most 350 characters (the destination holds 351 bytes).
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
// Splits a Windows path into drive ("C:"), folder (with its trailing separator), name and
// extension (with its dot); any output may be null. Each part is cut to its _MAX_ size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
char* _getcwd(char* buf, int size);
int _unlink(const char* path);
int _rmdir(const char* path);
int _access(const char* path, int mode);
int _stat(const char* path, struct stat* result);
int _chmod(const char* path, int mode);

// The invalid-parameter handler every failed check reports to: it writes the report to standard
// error and aborts.
typedef void (*VRK_InvalidParameterHandler)(const wchar_t* expression, const wchar_t* function, const wchar_t* file,
                                            unsigned int line, uintptr_t reserved);
[[noreturn]] void crt_default_invalid_parameter_handler(const wchar_t* expression, const wchar_t* function,
                                                        const wchar_t* file, unsigned int line, uintptr_t reserved);
