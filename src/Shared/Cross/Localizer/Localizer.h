// Localised text: every text the player reads is wide-character text taken from string tables by
// a signed 32-bit id. Data refers to texts by references "$<id>" ("$3001").
//
// Localizer is the static front end: ids and references to text, narrow <-> wide conversions, and
// formatting with arguments. The loaded tables live in the singleton LocalizerImp between
// Initialize and the matching Shutdown. A missing text never fails loudly: the destination gets
// the reference "$<id>" and the call returns false, so the player sees the reference.
//
// Formatting takes its arguments through va_list together with their count: the format comes
// from data, so it can never make the formatter read more arguments than the caller passed.
//
// Game thread only; no locks. Buffer sizes count characters of the buffer's type.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class Localizer {
public:
    // Use counting: the tables go with the Shutdown that matches the first Initialize.
    static bool Initialize();
    static bool Shutdown();

    // Loads a string table (UCS or text format) under its path as its name. Refused (traced) when
    // a loaded table has the same name (without regard to case) or an overlapping id range.
    static bool UCSLoad(const char* path);
    static bool TxtLoad(const char* path);
    static bool ResUnload(const char* name);
    static bool ResUnload(const std::vector<std::string>& names);

    // The text of `id`: id 0 is the empty text; five ids are platform texts from the bundle's
    // string resources; otherwise the table whose range holds the id. A missing text gives the
    // reference "$<id>" and false.
    static bool GetString(wchar_t* out, uint32_t size, int32_t id);
    static std::wstring GetString(int32_t id);

    // A text that starts with '$' is a reference: "$<decimal id>" to the whole end, looked up (a
    // missing text leaves the reference as written, and false). Any other text is copied as it is.
    static bool ConvertLocIDToLocalized(const wchar_t* text, wchar_t* out, uint32_t size);
    static bool ConvertLocIDToLocalized(const char* text, wchar_t* out, uint32_t size);
    // Writes the reference "$<id>" (no look-up); false, with an empty destination, when it does
    // not fit.
    static bool ConvertLocIDToLocalized(int32_t id, wchar_t* out, uint32_t size);

    // Narrow text of the platform's ANSI code page to wide text; the empty string when it does
    // not fit.
    static bool String2LocString(wchar_t* out, uint32_t size, const char* text);
    static std::wstring String2LocString(const char* text);
    static std::wstring String2LocString(const std::string& text);
    // Wide text to the code page GetACP names: the bytes written with the terminator (0 and the
    // empty string when it does not fit).
    static uint32_t LocString2String(char* out, uint32_t size, const wchar_t* text);
    static std::string LocString2String(const wchar_t* text);

    // Fills the numbered slots of the text of `id`: "%1%" is the first argument, "%%" one '%'.
    // Every argument is a wide string (const wchar_t*).
    template <class... Args>
    static bool FormatText(wchar_t* out, uint32_t size, int32_t id, Args... args)
    {
        static_assert((std::is_convertible_v<Args, const wchar_t*> && ...), "FormatText takes wide strings");
        return FormatTextN(out, size, id, static_cast<uint32_t>(sizeof...(Args)), static_cast<const wchar_t*>(args)...);
    }
    // `count` wide-string arguments in `args`.
    static bool FormatTextV(wchar_t* out, uint32_t size, int32_t id, uint32_t count, va_list args);

    // printf-style formatting of a wide format whose conversions may name their argument by index
    // ("%[1]s has %[0]f"). The caller passes `count` arguments: doubles for e/f/g conversions,
    // narrow strings for s (references "$<id>" among them are looked up), wide strings for S.
    // Only combinations of up to three string and number conversions are supported; anything
    // else writes "INCORRECT FORMAT FOR LOCALIZED STRING - <format>" with a warning. True when
    // the text was formatted.
    static bool LocString2StringIndexedf(wchar_t* out, uint32_t size, const wchar_t* format, uint32_t count,
                                         va_list args);

private:
    static bool FormatTextN(wchar_t* out, uint32_t size, int32_t id, uint32_t count, ...);
};
