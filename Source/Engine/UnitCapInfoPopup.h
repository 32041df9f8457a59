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
public:
    explicit UnitCapInfoPopup(const char* name);
    ~UnitCapInfoPopup() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;

    void DisplayUnitCapInfo(uint32_t playerIndex);
    void AddUnitCap(const wchar_t* name, uint32_t count, uint32_t cap, uint32_t indent);

    static UnitCapInfoPopup* ms_screen;

    InterfaceElement* m_itemToClone = nullptr;
    InterfaceElement* m_tabSpacer = nullptr;
    InterfaceElement* m_items = nullptr;
    InterfaceElement* m_nameToClone = nullptr;
    uint32_t m_maxColor = 0;
    uint32_t m_availColor = 0;
    bool m_refresh = false;
    InterfaceElement* m_widestName = nullptr;
};

}  // namespace UI
