// The names of the campaign's quick saves: the localised description numbered, and a readable
// name made safe to stand as a file name in the campaign's save folder.
#include <cstdarg>
#include <cwchar>

#include "Source/Saga/Session/LuaCampaign.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The wide buffers the numbered text and its format are written into.
constexpr uint32_t kNumberedTextMax = 256;

bool FormatIndexed(wchar_t* out, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool formatted = Localizer::LocString2StringIndexedf(out, kNumberedTextMax, format, 1, args);
    va_end(args);
    return formatted;
}

}  // namespace

namespace luacampaign {

bool NumberedPart(const char* description, int number, wchar_t* out)
{
    wchar_t format[kNumberedTextMax] = L"";
    Localizer::ConvertLocIDToLocalized(description, format, kNumberedTextMax);
    if (format[0] == L'\0')
        return false;
    if (!FormatIndexed(out, format, static_cast<double>(number)))
        std::swprintf(out, kNumberedTextMax, L"%ls", format);
    return true;
}

std::wstring SafeFileStem(const std::wstring& readable)
{
    std::wstring safe = readable;
    for (wchar_t& c : safe) {
        if (c == L'/' || c == L'\\' || c == L':')
            c = L'_';
    }
    for (size_t at = safe.find(L".."); at != std::wstring::npos; at = safe.find(L"..", at))
        safe.replace(at, 2, L"__");
    return safe;
}

}  // namespace luacampaign
