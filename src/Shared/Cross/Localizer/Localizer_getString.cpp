// The id lookup: id 0 is empty, a few ids are texts of the application bundle (the system's name
// for leaving the game and for the taskbar keys, under each edition's keys:
// Localizer_platformKeys.cpp), the rest come from the loaded string tables.
#include <cwchar>
#include <map>
#include <string>

#include "VRK3/Private/VRK.StringRes.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"
#include "src/Shared/Cross/Localizer/LocalizerPlatformKeys.h"

namespace {

constexpr int kPlatformTextMax = 500;

// Copies at most size - 1 characters of `text` and terminates.
void CopyText(wchar_t* out, uint32_t size, const wchar_t* text, size_t length)
{
    const size_t n = length < size - 1 ? length : size - 1;
    std::wmemcpy(out, text, n);
    out[n] = L'\0';
}

void WriteIdReference(wchar_t* out, uint32_t size, int32_t id)
{
    wchar_t reference[16];
    std::swprintf(reference, 16, L"$%d", id);
    CopyText(out, size, reference, std::wcslen(reference));
}

// The bundle's text of a key, read once it is found (an empty one is asked for again).
const std::wstring& Fetch(const char* key)
{
    static std::map<std::string, std::wstring> s_texts;
    std::wstring& text = s_texts[key];
    if (text.empty()) {
        char utf8[kPlatformTextMax];
        VRK_GetResStr(utf8, kPlatformTextMax, key, "");
        wchar_t wide[kPlatformTextMax + 1];
        const int n = utf8[0] != '\0' ? MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, kPlatformTextMax) : 0;
        text = n > 0 ? std::wstring(wide) : std::wstring();
    }
    return text;
}

}  // namespace

bool Localizer::GetString(wchar_t* out, uint32_t size, int32_t id)
{
    if (out == nullptr || size == 0)
        return false;
    if (id == 0) {
        out[0] = L'\0';
        return true;
    }
    if (const char* key = LocalizerPlatformKey(id)) {
        const std::wstring& text = Fetch(key);
        CopyText(out, size, text.c_str(), text.size());
        return true;
    }
    if (LocalizerImp::s_instance != nullptr && LocalizerImp::s_instance->GetString(out, size, id))
        return true;
    WriteIdReference(out, size, id);
    return false;
}

