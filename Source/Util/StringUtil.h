// Small string services shared by the whole engine: case-insensitive equality, UTF-8 to and from
// wide text, the 32-bit string hash and number parsing that ignores the user's locale.
#pragma once

#include <cstdint>

// True when `a` and `b` are equal, ASCII letters compared without regard to case.
bool strimatch(const char* a, const char* b);

// Convert a terminated text, terminator included; `capacity` counts characters (wide) or bytes
// (narrow) of `out`. False for a null text or output, a zero capacity, or a text that does not
// fit; the output always ends with a terminator inside `capacity` when it is not zero.
bool UTF8ConvertToUnicode(const char* text, wchar_t* out, uint32_t capacity);
bool UTF8ConvertFromUnicode(const wchar_t* text, char* out, uint32_t capacity);

// Bob Jenkins's lookup2 hash of the bytes of `text` (no terminator, no case folding), initial
// value 0.
uint32_t hashString(const char* text);
// The same hash over `length` bytes.
uint32_t hashBytes(const void* data, uint32_t length, uint32_t initial);

// The C library's strtod / strtoul, always with the "C" locale's number format.
double ascii_strtod(const char* text, char** end);
uint32_t ascii_strtoul(const char* text, char** end, int base);
// A double from `text`; 0 when it is out of range or anything follows the number.
double ascii_atod(const char* text);
