#include "src/Shared/Cross/Localizer/Localizer.h"

#include <cwchar>
#include <vector>

#include "VRK3/Public/Emu/Win/windows.h"

bool Localizer::String2LocString(wchar_t* out, uint32_t size, const char* text)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = L'\0';
    if (text == nullptr || *text == '\0')
        return true;
    const int written = MultiByteToWideChar(0, 0, text, -1, out, static_cast<int>(size) - 1);
    if (written <= 0) {
        out[0] = L'\0';
        return false;
    }
    out[written < static_cast<int>(size) ? written : static_cast<int>(size) - 1] = L'\0';
    return true;
}

std::wstring Localizer::String2LocString(const char* text)
{
    std::vector<wchar_t> buffer(4096);
    String2LocString(buffer.data(), uint32_t(buffer.size()), text);
    return buffer.data();
}

bool Localizer::GetString(wchar_t* out, uint32_t size, int32_t id)
{
    if (out == nullptr || size == 0)
        return false;
    if (id == 0) {
        out[0] = L'\0';
        return true;
    }
    std::swprintf(out, size, L"$%d", id);
    return false;
}

std::wstring Localizer::GetString(int32_t id)
{
    std::vector<wchar_t> buffer(4096);
    GetString(buffer.data(), uint32_t(buffer.size()), id);
    return buffer.data();
}
