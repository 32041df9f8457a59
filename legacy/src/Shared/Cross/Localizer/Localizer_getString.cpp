// The id lookup of this edition: id 0 is empty, a few ids are texts of the application bundle
// under this edition's own keys (the system's name for leaving the game, the taskbar keys), the
// rest come from the loaded string tables.
#include <cwchar>
#include <string>

#include "VRK3/Private/VRK.StringRes.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"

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

struct PlatformText {
    std::wstring text;
    const char* key;
};

PlatformText s_exitToWindows{L"", "EXIT_TO_WINDOWS_QV2C"};
PlatformText s_exitToWindowsUppercase{L"", "EXIT_TO_WINDOWS_UPPERCASE_QV2C"};
PlatformText s_minimizeTaskbar{L"", "MINIMIZE_TASKBAR_BACKSPACE"};
PlatformText s_showTaskbar{L"", "TASKBAR_BACKSPACE"};

PlatformText* PlatformTextOf(int32_t id)
{
    switch (id) {
        case 5060:
        case 5300: return &s_exitToWindows;
        case 5570: return &s_exitToWindowsUppercase;
        case 50410: return &s_minimizeTaskbar;
        case 50412: return &s_showTaskbar;
        default: return nullptr;
    }
}

const std::wstring& Fetch(PlatformText& platform)
{
    if (platform.text.empty()) {
        char utf8[kPlatformTextMax];
        VRK_GetResStr(utf8, kPlatformTextMax, platform.key, "");
        wchar_t wide[kPlatformTextMax + 1];
        const int n = utf8[0] != '\0' ? MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, kPlatformTextMax) : 0;
        platform.text = n > 0 ? std::wstring(wide) : std::wstring();
    }
    return platform.text;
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
    if (PlatformText* platform = PlatformTextOf(id)) {
        const std::wstring& text = Fetch(*platform);
        CopyText(out, size, text.c_str(), text.size());
        return true;
    }
    if (LocalizerImp::s_instance != nullptr && LocalizerImp::s_instance->GetString(out, size, id))
        return true;
    WriteIdReference(out, size, id);
    return false;
}

