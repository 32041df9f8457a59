#include "Source/Engine/Menus/Multiplayer/GameFilterText.h"

#include <cwctype>
#include <limits>

namespace UI {

namespace {

constexpr size_t kMatchLength = 511;

std::wstring Lowered(const wchar_t* text)
{
    std::wstring out(text);
    if (out.size() > kMatchLength)
        out.resize(kMatchLength);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

}  // namespace

// A typed number: leading blanks and a sign, digits up to the first other character; no digits
// give 0 and a number beyond the range stops at its bound.
int TypedNumber(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            value = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool StringFilterTest(const wchar_t* text, const wchar_t* filter)
{
    if (text == nullptr || *text == L'\0')
        return false;
    const std::wstring haystack = Lowered(text);
    const std::wstring needle = Lowered(filter != nullptr ? filter : L"");
    return haystack.find(needle) != std::wstring::npos;
}

}  // namespace UI
