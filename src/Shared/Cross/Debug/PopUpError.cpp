/*
 * Fetches a localised text by its id, converts it from wide characters to the ANSI code page and
 * shows it in an error box that holds the caller until it is dismissed. Either conversion call can
 * fail; the Windows error is then traced and false is returned without a box.
 */
#include "src/Shared/Cross/Debug/PopUpError.h"

#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

// Error icon, task-modal, brought to the foreground, topmost.
constexpr UINT kErrorBoxStyle = 0x52010;

void TraceConversionFailure()
{
    switch (GetLastError()) {
    case ERROR_INVALID_PARAMETER: dbTracefAux("Windows Error: Invalid Parameter"); break;
    case ERROR_INSUFFICIENT_BUFFER: dbTracefAux("Windows Error: Insufficient Buffer"); break;
    case ERROR_INVALID_FLAGS: dbTracefAux("Windows Error: Invalid Flags"); break;
    default: dbTracefAux("Windows Error: unknown error"); break;
    }
    SetLastError(0);
}

}  // namespace

bool PopUpError(uint32_t id)
{
    const std::wstring text = Localizer::GetString(static_cast<int32_t>(id));
    const int measured = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (measured <= 0) {
        TraceConversionFailure();
        return false;
    }
    // With -1 as the length, the measured size already counts the terminator: "Hi" measures 3 and
    // gets 4 bytes.
    std::vector<char> narrow(size_t(measured) + 1);
    if (WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), measured + 1, nullptr, nullptr) <= 0) {
        TraceConversionFailure();
        return false;
    }
    MessageBoxA(GetActiveWindow(), narrow.data(), nullptr, kErrorBoxStyle);
    return true;
}
