/*
 * Compares, hashes and parses narrow strings without depending on the process locale. The string
 * hash is the byte hash started from 0, and the number parsers share one locale object. Nothing
 * here allocates per call or keeps state between calls apart from that object.
 */
#include "Source/Util/StringUtil.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "VRK3/Public/Emu/Win/windows.h"

bool strimatch(const char* a, const char* b)
{
    if (*a == '\0')
        return *b == '\0';
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(*a);
        const unsigned char cb = static_cast<unsigned char>(*b);
        if (ca != cb) {
            // Clearing bit 0x20 folds case only for letters. Without the letter test '@' (0x40)
            // and '`' (0x60) would count as equal.
            const bool letter = (ca >= 'a' && ca <= 'z') || (ca >= 'A' && ca <= 'Z');
            if (!letter || (ca & ~0x20u) != (cb & ~0x20u))
                return false;
        }
        if (ca == '\0')
            return true;
    }
}

namespace {

#define QV_HASH_MIX(a, b, c) \
    do {                     \
        a -= b; a -= c; a ^= (c >> 13); \
        b -= c; b -= a; b ^= (a << 8);  \
        c -= a; c -= b; c ^= (b >> 13); \
        a -= b; a -= c; a ^= (c >> 12); \
        b -= c; b -= a; b ^= (a << 16); \
        c -= a; c -= b; c ^= (b >> 5);  \
        a -= b; a -= c; a ^= (c >> 3);  \
        b -= c; b -= a; b ^= (a << 10); \
        c -= a; c -= b; c ^= (b >> 15); \
    } while (0)

// Assembles the word byte by byte, lowest first, so hashes do not depend on host byte order or on
// the alignment of the data.
uint32_t Word(const unsigned char* k)
{
    return uint32_t(k[0]) | (uint32_t(k[1]) << 8) | (uint32_t(k[2]) << 16) | (uint32_t(k[3]) << 24);
}

// One locale object with the "C" number format, shared by every parse and never changed.
locale_t NumberLocale()
{
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return sLocale;
}

}  // namespace

uint32_t hashBytes(const void* data, uint32_t length, uint32_t initial)
{
    const unsigned char* k = static_cast<const unsigned char*>(data);
    uint32_t a = 0x9E3779B9u;
    uint32_t b = 0x9E3779B9u;
    uint32_t c = initial;
    uint32_t len = length;
    while (len >= 12) {
        a += Word(k);
        b += Word(k + 4);
        c += Word(k + 8);
        QV_HASH_MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    // The full length goes into c, and the tail bytes of c start at bit 8 to leave its low byte to
    // the length. With 9 bytes left, k[8] is shifted by 8, then the cases fall through to fill b
    // and a.
    c += length;
    switch (len) {
    case 11: c += uint32_t(k[10]) << 24; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 16; [[fallthrough]];
    case 9: c += uint32_t(k[8]) << 8; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; [[fallthrough]];
    case 0: break;
    }
    QV_HASH_MIX(a, b, c);
    return c;
}

uint32_t hashString(const char* text)
{
    return hashBytes(text, static_cast<uint32_t>(std::strlen(text)), 0);
}

// Numbers in data files always use '.' as the decimal mark, whatever the user's locale; the parse
// uses a locale object of its own instead of switching the process's locale.
double ascii_strtod(const char* text, char** end) { return strtod_l(text, end, NumberLocale()); }

uint32_t ascii_strtoul(const char* text, char** end, int base)
{
    // The result is 32 bits wide, as on the original platform: a magnitude beyond it saturates
    // instead of wrapping.
    const unsigned long long value = strtoull_l(text, end, base, NumberLocale());
    // Skips the same white space as the parse did, to find the sign: strtoull returns a negative
    // number already wrapped to 64 bits.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    // Undoes that wrap for the range test. "-1" has magnitude 1 and returns 0xFFFFFFFF by
    // truncation, "-2" gives 0xFFFFFFFE, while "4294967296" exceeds the limit and saturates.
    const unsigned long long magnitude = negative ? 0ull - value : value;
    if (magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

double ascii_atod(const char* text)
{
    char* end = nullptr;
    const double value = strtod_l(text, &end, NumberLocale());
    // The number must reach the terminator, so "1.5x" and even "1.5 " with a trailing space give
    // 0.
    if (std::isinf(value) || (end != nullptr && *end != '\0'))
        return 0.0;
    return value;
}

#undef QV_HASH_MIX
