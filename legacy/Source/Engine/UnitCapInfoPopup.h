// The unit cap popup: for one player, a line per unit-caps family of the player's list, and an
// indented line for a ship type capped tighter than its family, each with its count against its
// cap in the full colour when the cap is reached, else the available one; the lines ordered by
// their priority. Shown again at the next update after the player's units change (game events 10
// to 13). Made by the menu factory for the class "UnitCapInfoPopup". Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class UnitCapInfoPopup : public NewUIScreen, public GameEventSys::Listener {
#include "Source/Engine/UnitCapInfoPopup_members.inl"

    // One line of the list: a family's (ship type -1, indent 0) or a ship type's (indent 1).
    struct UnitCapEntry {
        std::wstring name;
        int32_t family = -1;
        int32_t shipType = -1;
        int32_t priority = 0;
        uint32_t cap = 0;
        uint32_t used = 0;
        uint32_t indent = 0;
    };
    // Lower priorities first (the sort keeps equal ones in their order).
    static bool UnitCapEntryPriorityComp(const UnitCapEntry& left, const UnitCapEntry& right);

    // The last line's cap text, at most 511 characters.
    wchar_t m_text[512] = {};
};

}  // namespace UI
