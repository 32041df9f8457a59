// The version text host and joiner compare, from its format: both editions' connections fill it
// the same way.
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"

namespace MultiplayerConnect {

std::wstring FormatVersionText(const std::wstring& format)
{
    // The text comes from data: only "%d" (twice) and "%%" are formatted, anything else is kept
    // as written, so a stray "%s" reads nothing.
    std::wstring out;
    int numbers = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'd' && numbers < 2) {
            out += numbers++ == 0 ? L"2" : L"1";
            ++i;
        } else if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out.substr(0, 256);
}

}  // namespace MultiplayerConnect
