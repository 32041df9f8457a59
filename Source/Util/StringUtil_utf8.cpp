// UTF-8 and the program's wide text, through the porting layer's code-page conversion.
#include "Source/Util/StringUtil.h"
#include "VRK3/Public/Emu/Win/windows.h"

bool UTF8ConvertToUnicode(const char* text, wchar_t* out, uint32_t capacity)
{
    if (text == nullptr || out == nullptr || capacity == 0)
        return false;
    const int written = MultiByteToWideChar(65001, 0, text, -1, out, static_cast<int>(capacity));
    if (written <= 0) {
        // Too long for the buffer: the callers read the output as a terminated text.
        out[capacity - 1] = L'\0';
        return false;
    }
    return true;
}

bool UTF8ConvertFromUnicode(const wchar_t* text, char* out, uint32_t capacity)
{
    if (text == nullptr || out == nullptr || capacity == 0)
        return false;
    const int written = WideCharToMultiByte(65001, 0, text, -1, out, static_cast<int>(capacity), nullptr, nullptr);
    if (written <= 0) {
        out[capacity - 1] = '\0';
        return false;
    }
    return true;
}
