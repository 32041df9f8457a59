// Numbers and their text, independent of the process locale.
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lauxlib.h"

namespace lua4 {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsNumberDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Optional blanks, an optional sign, digits with an optional fraction (at least one digit in
// all), an optional exponent, optional blanks, and nothing else.
bool StringToNumber(const char* s, size_t len, Number* out)
{
    const char* p = s;
    const char* end = s + len;
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* start = p;
    int digits = 0;
    while (p < end && IsNumberDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsNumberDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (q >= end || !IsNumberDigit(*q)) return false;
        while (q < end && IsNumberDigit(*q)) ++q;
        p = q;
    }
    const char* numberEnd = p;
    while (p < end && IsBlank(*p)) ++p;
    if (p != end) return false;
    double value = 0;
    // from_chars reads the same grammar (without the sign), rounding correctly; it reports
    // out-of-range values, which become infinities or zeros as in strtod.
    auto result = std::from_chars(start, numberEnd, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow by the exponent's sign and size.
        const char* e = start;
        while (e < numberEnd && *e != 'e' && *e != 'E') ++e;
        bool tiny = false;
        if (e < numberEnd) tiny = e[1] == '-';
        value = tiny ? 0.0 : __builtin_huge_val();
    } else if (result.ec != std::errc() || result.ptr != numberEnd) {
        return false;
    }
    *out = negative ? -value : value;
    return true;
}

int NumberToString(Number n, char* buff)
{
    auto result = std::to_chars(buff, buff + NUMBER_BUFFER - 1, n, std::chars_format::general, 16);
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - buff);
}

int ToInt32(Number n)
{
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(n));
#else
    if (n > -2147483649.0 && n < 2147483648.0) return static_cast<int>(n);
    return INT32_MIN;
#endif
}


}  // namespace lua4

extern "C" int luaL_toint32(double n) { return lua4::ToInt32(n); }
