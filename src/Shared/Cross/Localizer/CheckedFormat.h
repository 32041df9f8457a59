// Filling format texts that come from data (screen files, string tables, mods): a text's
// directives are checked against the values the caller gives before anything is formatted, so a
// bad translation or mod string can never reach printf with arguments it does not describe.
//
// A directive is '%' [flags] [width] [.precision] [length] conversion, with '%%' for a percent
// sign. Integer conversions (d i o u x X) and characters (c C) take a whole number, the real ones
// (e E f F g G a A) a real, S and ls a wide text, s without 'l' a narrow text. A text matches when
// each directive, in order, fits the value of its place; it may use fewer values than given (a
// translation may leave one out), never more. '%n', '*', positional '$' and every other
// conversion never match. A text that does not match is traced with its file and key and shown
// as it stands. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct FormatValue {
    enum Kind : int32_t { Whole, Real, Wide, Narrow };

    FormatValue(int value) : kind(Whole), whole(value) {}
    FormatValue(long value) : kind(Whole), whole(value) {}
    FormatValue(long long value) : kind(Whole), whole(value) {}
    FormatValue(unsigned value) : kind(Whole), whole(value) {}
    FormatValue(unsigned long value) : kind(Whole), whole(static_cast<long long>(value)) {}
    FormatValue(unsigned long long value) : kind(Whole), whole(static_cast<long long>(value)) {}
    FormatValue(double value) : kind(Real), real(value) {}
    FormatValue(const wchar_t* value) : kind(Wide), wide(value != nullptr ? value : L"") {}
    FormatValue(const std::wstring& value) : kind(Wide), wide(value.c_str()) {}
    FormatValue(const char* value) : kind(Narrow), narrow(value != nullptr ? value : "") {}

    Kind kind;
    long long whole = 0;
    double real = 0.0;
    const wchar_t* wide = L"";
    const char* narrow = "";
};

// Whether every directive of the text fits the value of its place (see above).
bool FormatFits(const wchar_t* format, std::initializer_list<FormatValue> values);
// The text filled with the values when it fits them; otherwise the trace "<file>: <key>: the
// text '<text>' does not fit its <n> value(s); shown unformatted" and the text as it stands.
std::wstring FormatChecked(const wchar_t* format, std::initializer_list<FormatValue> values, const char* file,
                           const char* key);
// The same into `out` of `size` characters, cut to fit and always ended; the length written.
size_t FormatCheckedInto(wchar_t* out, size_t size, const wchar_t* format, std::initializer_list<FormatValue> values,
                         const char* file, const char* key);
