// Formats from data filled with texts, never as printf formats (LuaUserInterface.h).
#include "Source/UserInterface/LuaUserInterface.h"

#include <string>
#include <vector>

namespace UI {

std::wstring FormatTexts(const std::wstring& format, const std::vector<std::wstring>& texts, size_t room)
{
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size() && out.size() < room; ++i) {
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
            i += c == L'l' ? 2 : 1;
        } else {
            out += format[i];
        }
    }
    if (out.size() > room)
        out.resize(room);
    return out;
}

}  // namespace UI
