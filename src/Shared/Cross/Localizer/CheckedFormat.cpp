/*
 * Fills a wide format text one directive at a time, so that each swprintf call sees a single
 * directive rebuilt here and a single value of the matching type. FillFormat walks the text and
 * the value list together and asks ReadFormatDirective what each directive takes. The public
 * functions differ in what they do with a mismatch: FormatFits only reports it, while
 * FormatChecked traces it and returns the raw text. FormatCheckedInto adds the copy into a
 * caller's buffer. No state is kept between calls.
 */
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// One directive as read: the flags, width and precision as written (without '*'), and what it
// takes.
struct FormatDirective {
    std::wstring head;  // '%' with flags, width and precision
    wchar_t conversion = 0;
    FormatValue::Kind takes = FormatValue::Whole;
};

// Reads the directive at `p` (just after '%'); false when it is none this formatter fills.
bool ReadFormatDirective(const wchar_t*& p, FormatDirective& out)
{
    out.head = L"%";
    while (*p != L'\0' && std::wcschr(L"-+ #0'", *p) != nullptr)
        out.head += *p++;
    while (*p >= L'0' && *p <= L'9')
        out.head += *p++;
    if (*p == L'.') {
        out.head += *p++;
        while (*p >= L'0' && *p <= L'9')
            out.head += *p++;
    }
    // '*' and '$' take their numbers from the arguments: never from data.
    if (*p == L'*' || *p == L'$')
        return false;
    // Length modifiers are read past and left out of `head`; only an 'l' is remembered, because it
    // decides whether 's' takes wide or narrow text.
    bool longer = false;
    for (; *p != L'\0' && std::wcschr(L"hlLqjzt", *p) != nullptr; ++p)
        longer = longer || *p == L'l';
    out.conversion = *p;
    if (*p == L'\0')
        return false;
    // The end of the text was ruled out above, so this step cannot carry `p` past the terminator.
    ++p;
    switch (out.conversion) {
    case L'd': case L'i': case L'o': case L'u': case L'x': case L'X': case L'c': case L'C':
        out.takes = FormatValue::Whole;
        return true;
    case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
        out.takes = FormatValue::Real;
        return true;
    case L'S':
        out.takes = FormatValue::Wide;
        return true;
    case L's':
        out.takes = longer ? FormatValue::Wide : FormatValue::Narrow;
        return true;
    default:  // 'n', 'p' and the rest
        return false;
    }
}

// The pieces of the text: literal runs and directives in order; false when it does not fit.
bool FillFormat(const wchar_t* format, std::initializer_list<FormatValue> values, std::wstring* filled)
{
    const FormatValue* next = values.begin();
    for (const wchar_t* p = format; *p != L'\0';) {
        if (*p != L'%') {
            if (filled != nullptr)
                *filled += *p;
            ++p;
            continue;
        }
        ++p;
        if (*p == L'%') {
            if (filled != nullptr)
                *filled += L'%';
            ++p;
            continue;
        }
        FormatDirective d;
        // Too few values and a value of the wrong kind both end here. For "%d %s" with the values
        // 5 and 2.5, the first directive passes and the second fails, as a real is not a narrow
        // text.
        if (!ReadFormatDirective(p, d) || next == values.end() || next->kind != d.takes)
            return false;
        // With a null `filled`, only the kinds are checked and nothing is formatted, so an
        // oversized width would go unnoticed.
        if (filled != nullptr) {
            // Each piece alone, with its own value of the right type: nothing else reaches swprintf.
            std::vector<wchar_t> piece(1024 + (next->kind == FormatValue::Wide ? std::wcslen(next->wide) : 0) +
                                       (next->kind == FormatValue::Narrow ? std::strlen(next->narrow) : 0));
            int n = -1;
            switch (d.takes) {
            case FormatValue::Whole:
                // The length for the stored type replaces the one written in the text: "%5hd"
                // becomes "%5lld" for the long long, and "%c" becomes "%lc".
                if (d.conversion == L'c' || d.conversion == L'C')
                    n = std::swprintf(piece.data(), piece.size(), (d.head + L"lc").c_str(),
                                      static_cast<wint_t>(next->whole));
                else
                    n = std::swprintf(piece.data(), piece.size(), (d.head + L"ll" + d.conversion).c_str(), next->whole);
                break;
            case FormatValue::Real:
                n = std::swprintf(piece.data(), piece.size(), (d.head + d.conversion).c_str(), next->real);
                break;
            case FormatValue::Wide:
                n = std::swprintf(piece.data(), piece.size(), (d.head + L"ls").c_str(), next->wide);
                break;
            case FormatValue::Narrow:
                n = std::swprintf(piece.data(), piece.size(), (d.head + L"s").c_str(), next->narrow);
                break;
            }
            if (n < 0)  // a width or precision too large for the piece
                return false;
            filled->append(piece.data(), static_cast<size_t>(n));
        }
        // Only a directive uses up a value; literal text and "%%" leave `next` where it is. Values
        // left over at the end are accepted.
        ++next;
    }
    return true;
}

}  // namespace

bool FormatFits(const wchar_t* format, std::initializer_list<FormatValue> values)
{
    // Formatting into a scratch string makes this answer agree with FormatChecked, including
    // widths that overflow a piece.
    std::wstring scratch;
    return format != nullptr && FillFormat(format, values, &scratch);
}

std::wstring FormatChecked(const wchar_t* format, std::initializer_list<FormatValue> values, const char* file,
                           const char* key)
{
    // A null text gives an empty string without a trace.
    if (format == nullptr)
        return std::wstring();
    std::wstring filled;
    if (FillFormat(format, values, &filled))
        return filled;
    dbTracefAux("%s: %s: the text '%s' does not fit its %u value(s); shown unformatted", file != nullptr ? file : "?",
                key != nullptr ? key : "?", Localizer::LocString2String(format).c_str(),
                static_cast<unsigned>(values.size()));
    return format;
}

size_t FormatCheckedInto(wchar_t* out, size_t size, const wchar_t* format, std::initializer_list<FormatValue> values,
                         const char* file, const char* key)
{
    if (out == nullptr || size == 0)
        return 0;
    const std::wstring text = FormatChecked(format, values, file, key);
    // One place is kept for the terminator: with size 4, "abcdef" is cut to "abc" and 3 is
    // returned.
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::wmemcpy(out, text.data(), length);
    out[length] = L'\0';
    return length;
}
