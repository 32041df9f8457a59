// The interface script library "luauserinterface", registered in every screen file's state: the
// screens by name (UI_ActivateScreen, UI_DeactivateScreen), elements shown or hidden, enabled or
// disabled by screen and element name (UI_SetElementVisible, UI_SetElementEnabled), and a label's
// text (UI_SetText). The interface issue that follows adds the rest.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace UI {

class LuaUserInterface : public LuaLibrary {
public:
    static LuaUserInterface& instance();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;

private:
    LuaUserInterface();
    ~LuaUserInterface() override;
};

}  // namespace UI
