// The menus' profile services both editions share: the profile's last level chosen in a level
// list, and making a profile current with its options applied (MenuSupport.h).
#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/LevelManager.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"

namespace MenuSupport {

bool SelectLastLevelFromProfile(UI::NewDropDownListBox* list, bool singlePlayer)
{
    if (list == nullptr)
        return false;
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    MD5Hash level;
    const bool recorded =
        profile != nullptr && (singlePlayer ? profile->GetLastSPLevel(level) : profile->GetLastMPLevel(level));
    // A drop-down whose list has not been made has nothing to choose from: it is left alone.
    UI::NewListBox* entries = list->ListBox();
    if (entries == nullptr || entries->GetItemCount() == 0)
        return false;
    if (!recorded) {
        list->SelectItem(0);
        return false;
    }
    const LevelDesc* desc = LevelManager::instance()->GetLevel(level, false);
    if (desc != nullptr) {
        const std::vector<UI::ListBoxItem*>& items = entries->Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] != nullptr && items[i]->GetName() == desc->name) {
                list->SelectItem(static_cast<int>(i));
                return true;
            }
        }
    }
    list->SelectItem(0);
    return false;
}

bool SetCurrentProfile(const wchar_t* name)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (name == nullptr || !profiles->ProfileExists(name) || !profiles->SetCurrentProfile(std::wstring(name)))
        return false;
    profiles->GetCurrentProfile()->GetGameOptions().Apply();
    return true;
}

}  // namespace MenuSupport
