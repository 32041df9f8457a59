/*
 * Swaps %s and %S in a wide format string, so L"%s: %d" becomes L"%S: %d"; everything else is
 * copied unchanged, up to the first null character or the end of the string.
 */
#include "Port/Corvask/Private/Corvask.h"

namespace VRK {
namespace Game {

std::wstring GetFixedWideFormat(const std::wstring& format)
{
    std::wstring result;
    const size_t end = format.find(L'\0');
    const size_t length = end == std::wstring::npos ? format.size() : end;
    result.reserve(length);
    size_t i = 0;
    while (i < length) {
        const wchar_t c = format[i];
        result.push_back(c);
        if (c == L'%' && i + 1 < length && (format[i + 1] == L's' || format[i + 1] == L'S')) {
            result.push_back(format[i + 1] == L's' ? L'S' : L's');
            i += 2;
        } else {
            i += 1;
        }
    }
    return result;
}

}  // namespace Game
}  // namespace VRK
