// The message a joiner sees when the host refused its data archives.
#include "Source/Engine/Menus/MenuSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace MenuSupport {

// stand-in: qv_frontend_prevel
// The table of the archives that differ is not built: the string-table message "ModNotFound"
// is shown, and the names on either side alone are logged.
void ErrorUnmatchingMods(const std::vector<std::wstring>& localMods, const std::vector<std::wstring>& hostMods)
{
    for (const std::wstring& local : localMods)
        if (std::find(hostMods.begin(), hostMods.end(), local) == hostMods.end())
            dbTracefAux("MenuSupport: the host lacks \"%ls\"", local.c_str());
    for (const std::wstring& host : hostMods)
        if (std::find(localMods.begin(), localMods.end(), host) == localMods.end())
            dbTracefAux("MenuSupport: this installation lacks \"%ls\"", host.c_str());
    UI::ErrorMessage::ShowFromStringTable("ModNotFound", UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text);
}

}  // namespace MenuSupport
