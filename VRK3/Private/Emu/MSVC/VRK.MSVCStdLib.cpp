#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

const VRK_InvalidParameterHandler sCRTInvalidParameterHandler = crt_default_invalid_parameter_handler;

// The source-file path the reports name.
const wchar_t kModuleFile[] = L"VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.cpp";

[[noreturn]] void InvokeCRTInvalidParameterHandler(const char* function, const char* expression, unsigned line)
{
    wchar_t wideExpression[512];
    wchar_t wideFunction[512];
    VRK::StrCopy(wideExpression, 512, expression, VRK::kUTF8ToWide);
    VRK::StrCopy(wideFunction, 512, function, VRK::kUTF8ToWide);
    sCRTInvalidParameterHandler(wideExpression, wideFunction, kModuleFile, line, 0);
    std::abort();  // the handler never returns
}

#define VRK_CHECK(condition, function, expression, line)                  \
    do {                                                                  \
        if (!(condition))                                                 \
            InvokeCRTInvalidParameterHandler(function, expression, line); \
    } while (0)

// The locale's tolower of the sign-extended character, cut to 8 bits: 0..255.
int Lowered8(char c) { return std::tolower(static_cast<int>(static_cast<signed char>(c))) & 0xFF; }
// The same 8 bits read as a signed value: -128..127.
int Signed8(int lowered) { return lowered >= 128 ? lowered - 256 : lowered; }

// Digits least significant first, then reversed in place; '-' first when `negative`.
// `unsigned long` is 32 bits on Windows: the digit writer works on 32 bits.
char* xtoa(uint32_t value, char* buf, unsigned radix, int negative)
{
    char* p = buf;
    if (negative) {
        *p++ = '-';
        value = 0u - value;
    }
    char* first = p;
    do {
        const unsigned digit = static_cast<unsigned>(value % radix);
        value /= radix;
        *p++ = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    } while (value > 0);
    *p = '\0';
    std::reverse(first, p);
    return buf;
}

char* x64toa(unsigned long long value, char* buf, unsigned radix, int negative)
{
    char* p = buf;
    if (negative) {
        *p++ = '-';
        value = 0ULL - value;
    }
    char* first = p;
    do {
        const unsigned digit = static_cast<unsigned>(value % radix);
        value /= radix;
        *p++ = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    } while (value > 0);
    *p = '\0';
    std::reverse(first, p);
    return buf;
}

// Windows' long is 32 bits: the value and its pattern are taken from the low 32 bits.
char* Int32ToA(int32_t value, char* buf, int radix)
{
    if (radix == 10 && value < 0)
        return xtoa(static_cast<uint32_t>(value), buf, 10, 1);
    return xtoa(static_cast<uint32_t>(value), buf, static_cast<unsigned>(radix), 0);
}

size_t BoundedLength(const char* s, size_t max) { return strnlen(s, max); }
size_t BoundedLength(const wchar_t* s, size_t max) { return wcsnlen(s, max); }

// The narrow counterpart of vrk_vsnprintf_wchar_t's retry: format into a temporary that is big
// enough, growing it until the C library succeeds (or the output is absurdly long).
const size_t kMaxFormatted = size_t(1) << 24;

}  // namespace

void crt_default_invalid_parameter_handler(const wchar_t* expression, const wchar_t* function, const wchar_t* file,
                                           unsigned int line, uintptr_t)
{
    std::fprintf(stderr, "Invalid parameter detected in function %ls. File: %ls Line: %d\n", function, file,
                 static_cast<int>(line));
    std::fprintf(stderr, "Expression: %ls\n", expression);
    std::fflush(stderr);
    std::abort();
}

int _stricmp(const char* a, const char* b)
{
    VRK_CHECK(a != nullptr, "int _stricmp(const char *, const char *)", "s1 != NULL", 297);
    VRK_CHECK(b != nullptr, "int _stricmp(const char *, const char *)", "s2 != NULL", 298);
    for (;; ++a, ++b) {
        const int ca = Lowered8(*a);
        const int cb = Lowered8(*b);
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
}

int _strnicmp(const char* a, const char* b, int n)
{
    if (n <= 0)
        return 0;
    for (int i = 0; i < n; ++i) {
        const int ca = Signed8(Lowered8(a[i]));
        const int cb = Signed8(Lowered8(b[i]));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

// The C library's narrow tolower is defined for bytes only; wide characters use towlower, which
// maps letters beyond ASCII by the locale's tables.
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, static_cast<size_t>(-1)); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const int ca = static_cast<int>(std::towlower(static_cast<wint_t>(a[i])));
        const int cb = static_cast<int>(std::towlower(static_cast<wint_t>(b[i])));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

char* _strlwr(char* text)
{
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<signed char>(*p)));
    return text;
}

char* _strupr(char* text)
{
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        *p = static_cast<char>(std::toupper(static_cast<signed char>(*p)));
    return text;
}

wchar_t* _wcslwr(wchar_t* text)
{
    for (wchar_t* p = text; p != nullptr && *p != 0; ++p)
        *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return text;
}

wchar_t* _wcsupr(wchar_t* text)
{
    for (wchar_t* p = text; p != nullptr && *p != 0; ++p)
        *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
    return text;
}

char* _strdup(const char* text) { return text == nullptr ? nullptr : strdup(text); }

int _finite(double x) { return std::isfinite(x) ? 1 : 0; }

char* _itoa(int value, char* buf, int radix) { return Int32ToA(static_cast<int32_t>(value), buf, radix); }

char* _ltoa(long value, char* buf, int radix) { return Int32ToA(static_cast<int32_t>(value), buf, radix); }

wchar_t* _itow(int value, wchar_t* buf, int radix)
{
    char narrow[40];
    _itoa(value, narrow, radix);
    return VRK::StrCopy(buf, 40, narrow, VRK::kUTF8ToWide);
}

wchar_t* _ltow(long value, wchar_t* buf, int radix)
{
    char narrow[40];
    _ltoa(value, narrow, radix);
    return VRK::StrCopy(buf, 40, narrow, VRK::kUTF8ToWide);
}

errno_t _i64toa_s(long long value, char* buf, size_t size, int radix)
{
    const char* function = "errno_t _i64toa_s(long long, char *, size_t, int)";
    VRK_CHECK(buf != nullptr, function, "_DstBuf != NULL", 976);
    VRK_CHECK(size > 0, function, "_Size > 0", 977);
    VRK_CHECK(radix >= 2, function, "_Radix >= 2", 978);
    VRK_CHECK(radix <= 36, function, "_Radix <= 36", 979);
    char text[72];
    x64toa(static_cast<unsigned long long>(value), text, static_cast<unsigned>(radix), radix == 10 && value < 0);
    const size_t numCharsExcludingTerm = std::strlen(text);
    VRK_CHECK(size > numCharsExcludingTerm, function, "_Size > numCharsExcludingTerm", 985);
    std::memcpy(buf, text, numCharsExcludingTerm + 1);
    return 0;
}

long long _atoi64(const char* text)
{
    return static_cast<long long>(std::strtoull(text, nullptr, 10));
}

long long _wtoi64(const wchar_t* text) { return std::wcstoll(text, nullptr, 10); }

errno_t wcstombs_s(size_t* converted, char* dst, size_t dstSize, const wchar_t* src, size_t count)
{
    if (converted != nullptr)
        *converted = 0;
    if (src == nullptr || (dst == nullptr && dstSize != 0) || (dst != nullptr && dstSize == 0))
        return EINVAL;
    // Whole characters only: each one is written to a scratch area first.
    const size_t limit = dst == nullptr ? static_cast<size_t>(-1)
                         : count == _TRUNCATE ? dstSize - 1
                                              : std::min(count, dstSize - 1);
    std::mbstate_t state{};
    size_t written = 0;
    bool cut = false;
    for (const wchar_t* p = src; *p != 0; ++p) {
        char bytes[MB_LEN_MAX];
        const size_t n = std::wcrtomb(bytes, *p, &state);
        if (n == static_cast<size_t>(-1)) {
            if (dst != nullptr)
                dst[0] = '\0';
            return EILSEQ;
        }
        if (dst != nullptr && count != _TRUNCATE && written + n > count)
            break;  // the caller asked for no more than `count` bytes
        if (written + n > limit) {
            cut = true;
            break;
        }
        if (dst != nullptr)
            std::memcpy(dst + written, bytes, n);
        written += n;
    }
    if (cut && count != _TRUNCATE) {
        dst[0] = '\0';
        return ERANGE;
    }
    if (dst != nullptr)
        dst[written] = '\0';
    if (converted != nullptr)
        *converted = written + 1;
    return cut ? STRUNCATE : 0;
}

int vrk_vsnprintf_wchar_t(wchar_t* buf, size_t count, const wchar_t* format, va_list args)
{
    if (count > 0) {
        va_list copy;
        va_copy(copy, args);
        const int r = std::vswprintf(buf, count, format, copy);
        va_end(copy);
        if (r >= 0)
            return r;
    }
    // The C library fails when the output does not fit: format into a temporary that is big
    // enough to learn the full length, then keep what fits.
    size_t capacity = std::max<size_t>(count * 2, 256);
    std::vector<wchar_t> temporary;
    int r = -1;
    for (;;) {
        temporary.assign(capacity, 0);
        va_list copy;
        va_copy(copy, args);
        r = std::vswprintf(temporary.data(), capacity, format, copy);
        va_end(copy);
        if (r >= 0)
            break;
        if (capacity >= kMaxFormatted)
            return -1;  // a formatting error, not a lack of room
        capacity *= 2;
    }
    if (count > 0) {
        const size_t keep = std::min(static_cast<size_t>(r), count - 1);
        std::wmemcpy(buf, temporary.data(), keep);
        buf[keep] = 0;
    }
    return r;
}

int _vsnwprintf(wchar_t* buf, size_t count, const wchar_t* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int r = vrk_vsnprintf_wchar_t(buf, count, format, copy);
    va_end(copy);
    if (r < 0)
        return r;
    if (count == 0)
        return r == 0 ? 0 : -1;
    if (static_cast<size_t>(r) < count)
        return r;
    // The output filled the buffer: its last unit is the output's, not a terminator.
    std::vector<wchar_t> temporary(count + 1, 0);
    vrk_vsnprintf_wchar_t(temporary.data(), count + 1, format, args);
    buf[count - 1] = temporary[count - 1];
    return static_cast<size_t>(r) == count ? static_cast<int>(count) : -1;
}

int _snwprintf(wchar_t* buf, size_t count, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = _vsnwprintf(buf, count, format, args);
    va_end(args);
    return r;
}

int _vsnprintf(char* buf, size_t count, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int r = std::vsnprintf(buf, count, format, copy);
    va_end(copy);
    if (r < 0)
        return r;
    if (count == 0)
        return r == 0 ? 0 : -1;
    if (static_cast<size_t>(r) < count)
        return r;
    std::vector<char> temporary(count + 1, 0);
    std::vsnprintf(temporary.data(), count + 1, format, args);
    buf[count - 1] = temporary[count - 1];
    return static_cast<size_t>(r) == count ? static_cast<int>(count) : -1;
}

int _snprintf(char* buf, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = _vsnprintf(buf, count, format, args);
    va_end(args);
    return r;
}

int sprintf_s(char* buf, size_t size, const char* format, ...)
{
    const char* function = "int sprintf_s(char *, size_t, const char *, ...)";
    VRK_CHECK(buf != nullptr, function, "_DstBuf != NULL", 1880);
    VRK_CHECK(format != nullptr, function, "_Format != NULL", 1881);
    va_list args;
    va_start(args, format);
    const int numCharsExcludingTerm = std::vsnprintf(buf, size, format, args);
    va_end(args);
    VRK_CHECK(numCharsExcludingTerm >= 0 && static_cast<size_t>(numCharsExcludingTerm) < size, function,
              "numCharsExcludingTerm < _DstSize", 1888);
    return numCharsExcludingTerm;
}

int vsprintf_s(char* buf, size_t size, const char* format, va_list args)
{
    const char* function = "int vsprintf_s(char *, size_t, const char *, va_list)";
    VRK_CHECK(buf != nullptr, function, "_DstBuf != NULL", 1947);
    VRK_CHECK(format != nullptr, function, "_Format != NULL", 1948);
    VRK_CHECK(size != 0, function, "_DstSize != 0", 1949);
    const int numCharsExcludingTerm = std::vsnprintf(buf, size, format, args);
    VRK_CHECK(numCharsExcludingTerm >= 0, function, "numCharsExcludingTerm >= 0", 1952);
    VRK_CHECK(static_cast<size_t>(numCharsExcludingTerm) < size, function, "(size_t)numCharsExcludingTerm < _DstSize",
              1955);
    return numCharsExcludingTerm;
}

int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* format, va_list args)
{
    const char* function = "int vswprintf_s(wchar_t *, size_t, const wchar_t *, va_list)";
    VRK_CHECK(buf != nullptr, function, "_Dst != NULL", 1987);
    VRK_CHECK(format != nullptr, function, "_Format != NULL", 1988);
    VRK_CHECK(size != 0, function, "_SizeInWords != 0", 1989);
    const int numCharsExcludingTerm = std::vswprintf(buf, size, format, args);
    VRK_CHECK(numCharsExcludingTerm >= 0, function, "numCharsExcludingTerm >= 0", 1992);
    return numCharsExcludingTerm;
}

int swprintf_s(wchar_t* buf, size_t size, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = vswprintf_s(buf, size, format, args);
    va_end(args);
    return r;
}

int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* format, va_list args)
{
    const char* function = "int _vsnwprintf_s(wchar_t *, size_t, size_t, const wchar_t *, va_list)";
    VRK_CHECK(buf != nullptr, function, "_DstBuf != NULL", 2011);
    VRK_CHECK(format != nullptr, function, "_Format != NULL", 2012);
    VRK_CHECK(static_cast<int>(count) > 0 || count == _TRUNCATE, function,
              "(int)_MaxCount > 0 || _MaxCount == _TRUNCATE", 2013);
    const size_t room = count == _TRUNCATE ? size : std::min(count + 1, size);
    const int numCharsExcludingTerm = vrk_vsnprintf_wchar_t(buf, room, format, args);
    VRK_CHECK(numCharsExcludingTerm >= 0, function, "numCharsExcludingTerm >= 0", 2019);
    const size_t r = static_cast<size_t>(numCharsExcludingTerm);
    if (count == _TRUNCATE)
        return r < size ? numCharsExcludingTerm : -1;
    if (count < size)
        return r > count ? -1 : numCharsExcludingTerm;
    VRK_CHECK(r < size, function, "(size_t)numCharsExcludingTerm < _DstSizeInWords", 2026);
    return numCharsExcludingTerm;
}

errno_t strcpy_s(char* dst, rsize_t size, const char* src)
{
    const char* function = "errno_t strcpy_s(char *, rsize_t, const char *)";
    VRK_CHECK(dst != nullptr, function, "Dst != NULL", 1661);
    VRK_CHECK(src != nullptr, function, "Src != NULL", 1662);
    const size_t numCharsExcludingTerm = std::strlen(src);
    VRK_CHECK(numCharsExcludingTerm < size, function, "numCharsExcludingTerm < DstSize", 1666);
    std::memcpy(dst, src, numCharsExcludingTerm + 1);
    return 0;
}

errno_t strcat_s(char* dst, rsize_t size, const char* src)
{
    const char* function = "errno_t strcat_s(char *, rsize_t, const char *)";
    VRK_CHECK(dst != nullptr, function, "Dst != NULL", 1684);
    VRK_CHECK(src != nullptr, function, "Src != NULL", 1685);
    const size_t dstLength = size > 0 ? BoundedLength(dst, size) : 0;
    const bool dstIsTerminated = size > 0 && dstLength < size;
    VRK_CHECK(dstIsTerminated, function, "dstIsTerminated", 1689);
    const size_t srcLength = std::strlen(src);
    const size_t numCharsExcludingTerm = dstLength + srcLength;
    VRK_CHECK(numCharsExcludingTerm < size, function, "numCharsExcludingTerm < DstSize", 1693);
    std::memcpy(dst + dstLength, src, srcLength + 1);
    return 0;
}

errno_t strncpy_s(char* dst, rsize_t size, const char* src, rsize_t count)
{
    const char* function = "errno_t strncpy_s(char *, rsize_t, const char *, rsize_t)";
    VRK_CHECK(dst != nullptr, function, "Dst != NULL", 1832);
    VRK_CHECK(size != 0, function, "DstSize != 0", 1833);
    VRK_CHECK(src != nullptr, function, "Src != NULL", 1834);
    if (count == _TRUNCATE) {
        const size_t srcLength = std::strlen(src);
        const size_t n = std::min(srcLength, size - 1);
        std::memcpy(dst, src, n);
        dst[n] = '\0';
        return n < srcLength ? STRUNCATE : 0;
    }
    const size_t numCharsExcludingTerm = BoundedLength(src, count);
    VRK_CHECK(numCharsExcludingTerm < size, function, "numCharsExcludingTerm < DstSize", 1840);
    std::memcpy(dst, src, numCharsExcludingTerm);
    dst[numCharsExcludingTerm] = '\0';
    return 0;
}

errno_t wcscpy_s(wchar_t* dst, rsize_t size, const wchar_t* src)
{
    const char* function = "errno_t wcscpy_s(wchar_t *, rsize_t, const wchar_t *)";
    VRK_CHECK(dst != nullptr, function, "_Dst != NULL", 2111);
    VRK_CHECK(src != nullptr, function, "_Src != NULL", 2112);
    const size_t numCharsExcludingTerm = std::wcslen(src);
    VRK_CHECK(numCharsExcludingTerm < size, function, "numCharsExcludingTerm < _DstSize", 2118);
    std::wmemcpy(dst, src, numCharsExcludingTerm + 1);
    return 0;
}

errno_t wcscat_s(wchar_t* dst, rsize_t size, const wchar_t* src)
{
    const char* function = "errno_t wcscat_s(wchar_t *, rsize_t, const wchar_t *)";
    VRK_CHECK(dst != nullptr, function, "_Dst != NULL", 2216);
    VRK_CHECK(src != nullptr, function, "_Src != NULL", 2217);
    const size_t dstLength = size > 0 ? BoundedLength(dst, size) : 0;
    const bool dstIsTerminated = size > 0 && dstLength < size;
    VRK_CHECK(dstIsTerminated, function, "dstIsTerminated", 2221);
    const size_t srcLength = std::wcslen(src);
    const size_t numCharsExcludingTerm = dstLength + srcLength;
    VRK_CHECK(numCharsExcludingTerm < size, function, "numCharsExcludingTerm < _DstSize", 2227);
    std::wmemcpy(dst + dstLength, src, srcLength + 1);
    return 0;
}

errno_t wcsncat_s(wchar_t* dst, rsize_t size, const wchar_t* src, rsize_t count)
{
    const char* function = "errno_t wcsncat_s(wchar_t *, rsize_t, const wchar_t *, rsize_t)";
    VRK_CHECK(dst != nullptr, function, "_Dst != NULL", 2287);
    VRK_CHECK(src != nullptr, function, "_Src != NULL", 2288);
    VRK_CHECK(size > 0, function, "_DstSize > 0", 2289);
    const size_t origDstLen = BoundedLength(dst, size);
    const bool dstIsTerminated = origDstLen < size;
    VRK_CHECK(dstIsTerminated, function, "dstIsTerminated", 2300);
    const size_t room = size - origDstLen - 1;
    size_t n;
    bool cut = false;
    if (count == _TRUNCATE) {
        const size_t srcLength = std::wcslen(src);
        n = std::min(srcLength, room);
        cut = n < srcLength;
    } else {
        const size_t numCharsExcludingTerm = BoundedLength(src, count);
        VRK_CHECK(numCharsExcludingTerm < (size - origDstLen), function,
                  "numCharsExcludingTerm < (_DstSize - origDstLen)", 2321);
        n = numCharsExcludingTerm;
    }
    if (n == 0)
        return cut ? STRUNCATE : 0;
    std::wmemcpy(dst + origDstLen, src, n);
    dst[origDstLen + n] = 0;
    return cut ? STRUNCATE : 0;
}

int _snscanf(const char* input, size_t length, const char* format, ...)
{
    if (input == nullptr || format == nullptr)
        return -1;
    std::string limited;
    if (length < std::strlen(input)) {
        limited.assign(input, length);
        input = limited.c_str();
    }
    va_list args;
    va_start(args, format);
    const int r = std::vsscanf(input, format, args);
    va_end(args);
    return r;
}

int _snwscanf(const wchar_t* input, size_t length, const wchar_t* format, ...)
{
    if (input == nullptr || format == nullptr)
        return -1;
    std::wstring limited;
    if (length < std::wcslen(input)) {
        limited.assign(input, length);
        input = limited.c_str();
    }
    va_list args;
    va_start(args, format);
    const int r = std::vswscanf(input, format, args);
    va_end(args);
    return r;
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext)
{
    if (path == nullptr)
        return;
    const size_t kBudget = 350;
    path[0] = '\0';
    auto append = [&](const char* text) {
        const size_t length = std::strlen(path);
        if (length < kBudget)
            std::strncat(path, text, kBudget - length);
    };
    auto last = [&]() { const size_t n = std::strlen(path); return n > 0 ? path[n - 1] : '\0'; };
    if (drive != nullptr && drive[0] != '\0') {
        append(drive);
        if (last() != ':')
            append(":");
    }
    if (dir != nullptr && dir[0] != '\0') {
        append(dir);
        if (last() != '/' && last() != '\\')
            append("\\");
    }
    if (fname != nullptr && fname[0] != '\0')
        append(fname);
    if (ext != nullptr && ext[0] != '\0') {
        if (ext[0] != '.')
            append(".");
        append(ext);
    }
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    auto put = [](char* out, const char* begin, const char* end, size_t max) {
        if (out == nullptr)
            return;
        const size_t n = std::min(static_cast<size_t>(end - begin), max - 1);
        std::memcpy(out, begin, n);
        out[n] = '\0';
    };
    if (path == nullptr)
        path = "";
    const char* p = path;
    if (p[0] != '\0' && p[1] == ':') {
        put(drive, p, p + 2, _MAX_DRIVE);
        p += 2;
    } else {
        put(drive, p, p, _MAX_DRIVE);
    }
    const char* lastSeparator = nullptr;
    const char* lastDot = nullptr;
    for (const char* q = p; *q != '\0'; ++q) {
        if (*q == '/' || *q == '\\') {
            lastSeparator = q;
            lastDot = nullptr;
        } else if (*q == '.') {
            lastDot = q;
        }
    }
    const char* nameStart = lastSeparator != nullptr ? lastSeparator + 1 : p;
    put(dir, p, nameStart, _MAX_DIR);
    const char* end = p + std::strlen(p);
    const char* nameEnd = lastDot != nullptr ? lastDot : end;
    put(fname, nameStart, nameEnd, _MAX_FNAME);
    put(ext, nameEnd, end, _MAX_EXT);
}

char* _getcwd(char* buf, int size)
{
    if (buf == nullptr || size <= 0 || getcwd(buf, static_cast<size_t>(size)) == nullptr)
        return nullptr;
    POSIX2DOSPath(reinterpret_cast<const unsigned char*>(buf), buf);
    return buf;
}

int _unlink(const char* path) { return VRK::FsApi::unlink(path); }
int _rmdir(const char* path) { return VRK::FsApi::rmdir(path); }
int _access(const char* path, int mode) { return VRK::FsApi::access(path, mode); }
int _stat(const char* path, struct stat* result) { return VRK::FsApi::stat(path, result); }
int _chmod(const char* path, int mode) { return chmod(path, static_cast<mode_t>(mode)); }

#undef VRK_CHECK
