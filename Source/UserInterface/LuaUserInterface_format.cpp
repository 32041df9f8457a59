// Formats from data filled with texts, never as printf formats (LuaUserInterface.h), and localised
// formats filled with typed arguments, each conversion checked (FormatLocalised.h).
#include "Source/UserInterface/LuaUserInterface.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "Source/UserInterface/FormatLocalised.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

// A single pass over the format. Inserted texts are appended and never scanned again, so a "%s"
// inside a text stays literal. With the one text "Red", "%s: %d" becomes "Red: %d".
std::wstring FormatTexts(const std::wstring& format, const std::vector<std::wstring>& texts, size_t room)
{
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size() && out.size() < room; ++i) {
        // A '%' as the last character has nothing after it to read and is copied as it is.
        if (format[i] != L'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        const wchar_t c = format[i + 1];
        if (c == L'%') {
            out += L'%';
            ++i;
        } else if (c == L's' || c == L'S' || (c == L'l' && i + 2 < format.size() && format[i + 2] == L's')) {
            if (next < texts.size())
                out += texts[next];
            ++next;
            // Stops on the last character of the conversion, and the loop's own step moves past
            // it: 2 for "%ls", 1 for "%s".
            i += c == L'l' ? 2 : 1;
        } else {
            // Copies just the '%'; the following characters pass through the loop as ordinary
            // text, so "%5s" comes out unchanged and takes no text.
            out += format[i];
        }
    }
    // The loop checks the room only before each step, so one long text can overshoot it and is cut
    // here.
    if (out.size() > room)
        out.resize(room);
    return out;
}

}  // namespace UI

namespace {

constexpr uint32_t kSubtitleTextSize = 4096;

// Only ever sets the flag, so the caller has to start it at false. Null means that the caller does
// not want to know.
void Misfit(bool* misfit)
{
    if (misfit != nullptr)
        *misfit = true;
}

// One conversion of a format: its argument (by position), its "%" with the flags, width and
// precision (the position left out), its kind.
struct SubtitleConversion {
    // -1 marks a conversion without a written position; it then takes the running count.
    int argument = -1;
    std::wstring prefix;
    wchar_t type = 0;
    bool wide = false;
};

}  // namespace

namespace luasubtitle {

// Positions count from 0: "%[1]d of %[0]d" with the arguments 10 and 3 gives "3 of 10". Each
// conversion is rebuilt with a length modifier that matches the argument passed, so the format's
// own modifiers never reach swprintf.
std::wstring FormatLocalised(const wchar_t* format, const FormatArg* args, uint32_t count, bool* misfit)
{
    std::wstring out;
    if (format == nullptr)
        return out;
    if (std::wcschr(format, L'%') == nullptr)
        return format;
    uint32_t next = 0;
    for (const wchar_t* c = format; *c != L'\0'; ++c) {
        if (*c != L'%') {
            out += *c;
            continue;
        }
        if (c[1] == L'%') {
            out += L'%';
            ++c;
            continue;
        }
        const wchar_t* p = c + 1;
        SubtitleConversion conversion;
        if (*p == L'[') {
            const wchar_t* digits = ++p;
            int index = 0;
            // The bound keeps the index at 9999 or less, so it cannot overflow. A digit left over
            // then fails the test for ']'.
            while (*p >= L'0' && *p <= L'9' && index < 1000)
                index = index * 10 + (*p++ - L'0');
            if (*p != L']' || p == digits) {
                out += *c;  // not a conversion: the '%' as written
                continue;
            }
            ++p;
            conversion.argument = index;
        }
        conversion.prefix = L"%";
        // wcschr also matches the terminating null of its search string, so without the first test
        // this loop would run past the end of the format.
        while (*p != L'\0' && std::wcschr(L"-+ #0", *p) != nullptr)
            conversion.prefix += *p++;
        // Digits after the third are skipped but not kept: "%12345d" gets the width 123. A width
        // of at most 999 fits in `piece`.
        for (int n = 0; *p >= L'0' && *p <= L'9'; ++n, ++p)
            if (n < 3)
                conversion.prefix += *p;
        if (*p == L'.') {
            conversion.prefix += *p++;
            for (int n = 0; *p >= L'0' && *p <= L'9'; ++n, ++p)
                if (n < 3)
                    conversion.prefix += *p;
        }
        while (*p == L'l' || *p == L'h') {
            conversion.wide = *p == L'l';
            ++p;
        }
        // The format ends inside a conversion: the text built so far is returned and the flag is
        // not set.
        if (*p == L'\0')
            break;
        conversion.type = *p;
        // Moves to the conversion letter before any of the `continue`s below, so a refused
        // conversion is skipped whole and its letters are not copied as text.
        c = p;
        if (conversion.argument < 0)
            conversion.argument = static_cast<int>(next);
        // Counts positioned conversions too: in "%[2]s %d" the "%d" takes argument 1, not 0.
        ++next;
        if (conversion.argument >= static_cast<int>(count)) {
            Misfit(misfit);  // beyond the arguments given: nothing
            continue;
        }
        const FormatArg& arg = args[conversion.argument];
        wchar_t piece[kSubtitleTextSize];
        piece[0] = L'\0';
        switch (conversion.type) {
        case L's':
        case L'S': {
            const bool wantWide = conversion.type == L'S' || conversion.wide;
            std::wstring text;
            if (wantWide && arg.kind == FormatArg::Wide && arg.wide != nullptr) {
                text = arg.wide;
            } else if (!wantWide && arg.kind == FormatArg::Narrow && arg.narrow != nullptr) {
                // The extra zeroed element keeps the buffer terminated even if all
                // kSubtitleTextSize characters are written.
                std::vector<wchar_t> buffer(kSubtitleTextSize + 1, L'\0');
                Localizer::ConvertLocIDToLocalized(arg.narrow, buffer.data(), kSubtitleTextSize);
                text = buffer.data();
            } else {
                Misfit(misfit);  // unlike its argument: nothing
                continue;
            }
            std::swprintf(piece, kSubtitleTextSize, (conversion.prefix + L"ls").c_str(), text.c_str());
            break;
        }
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'c':
            // "%c" shares this branch but is refused for every argument, numbers included.
            if (arg.kind != FormatArg::Number || conversion.type == L'c') {
                Misfit(misfit);
                continue;
            }
            // The cast matches the "ll" put into the conversion and drops the fraction, so 3.9
            // prints as 3 with "%d".
            std::swprintf(piece, kSubtitleTextSize, (conversion.prefix + L"ll" + conversion.type).c_str(),
                          static_cast<long long>(arg.number));
            break;
        case L'e':
        case L'E':
        case L'f':
        case L'F':
        case L'g':
        case L'G':
            if (arg.kind != FormatArg::Number) {
                Misfit(misfit);
                continue;
            }
            std::swprintf(piece, kSubtitleTextSize, (conversion.prefix + conversion.type).c_str(), arg.number);
            break;
        default:
            Misfit(misfit);  // no conversion this formatter knows: nothing
            continue;
        }
        out += piece;
    }
    return out;
}

// A misfit does not stop the text: it is returned with the refused conversions left out, cut to
// `room` characters.
std::wstring FormatScreenText(const char* file, const char* key, const std::wstring& format, const FormatArg* args,
                              uint32_t count, size_t room)
{
    bool misfit = false;
    std::wstring text = FormatLocalised(format.c_str(), args, count, &misfit);
    if (text.size() > room)
        text.resize(room);
    static std::set<std::string> traced;
    const std::string where = std::string(file != nullptr ? file : "") + "|" + (key != nullptr ? key : "");
    // `misfit` is tested first, so a text that fits is not entered in the set. insert reports true
    // only for a new entry, which limits the warning to one per file and key for the whole run.
    if (misfit && traced.insert(where).second)
        dbWarningfAux(0, "%s: the format text \"%s\" names values it is not given; they are left out",
                      file != nullptr ? file : "", key != nullptr ? key : "");
    return text;
}

}  // namespace luasubtitle
