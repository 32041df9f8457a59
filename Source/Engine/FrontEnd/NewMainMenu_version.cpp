#include "Source/Engine/FrontEnd/NewMainMenuVersion.h"

#include <algorithm>
#include <cwchar>

namespace UI {

// The version line: the file's text with its integer conversions (%d, %i, %u, with flags and
// width) filled by the numbers in turn and "%%" made "%"; any other conversion stays as written,
// so that a text of the data never formats an argument it does not have. At most 255 characters.
std::wstring FillNumbers(const std::wstring& format, std::initializer_list<int> numbers)
{
    std::wstring out;
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ 0#123456789", format[j]) != nullptr)
            ++j;
        if (j < format.size() && std::wcschr(L"diu", format[j]) != nullptr && next != numbers.end()) {
            wchar_t conversion[32];
            const std::wstring flags = format.substr(i, std::min<size_t>(j - i, 20));
            std::swprintf(conversion, 32, L"%lsd", flags.c_str());
            wchar_t number[64];
            if (std::swprintf(number, 64, conversion, *next++) > 0)
                out += number;
            i = j;
            continue;
        }
        out += format[i];
    }
    if (out.size() > 255)
        out.resize(255);
    return out;
}

}  // namespace UI
