// Localised text. Only the conversions and lookups that the engine platform calls exist so far;
// with no string table loaded every id reads as its reference text "$<id>".
#pragma once

#include <cstdint>
#include <string>

class Localizer {
public:
    // The narrow text (the platform's code page) as wide text; empty when it does not fit.
    static bool String2LocString(wchar_t* out, uint32_t size, const char* text);
    static std::wstring String2LocString(const char* text);
    // The text of string `id`, or its reference text "$<id>" when no table has it.
    static bool GetString(wchar_t* out, uint32_t size, int32_t id);
    static std::wstring GetString(int32_t id);
};
