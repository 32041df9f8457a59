// The unit cap popup: for one player, a row per unit-cap family with its indented name and the
// count against the cap, coloured when the cap is reached; refreshed at the next update after the
// player's units change (game events 9 to 13). Made by the menu factory for the class
// "UnitCapInfoPopup". Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class UnitCapInfoPopup : public NewUIScreen, public GameEventSys::Listener {
#include "Source/Engine/UnitCapInfoPopup_members.inl"
    InterfaceElement* m_widestName = nullptr;
};

}  // namespace UI
