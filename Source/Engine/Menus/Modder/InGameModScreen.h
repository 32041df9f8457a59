// The in-game screen of mods: everything it shows and does comes from its screen file and the
// toolkit's elements. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InGameModScreen : public NewUIScreen {
public:
    explicit InGameModScreen(const char* name) : NewUIScreen(name) {}
    ~InGameModScreen() override = default;
    void Update(unsigned int ms) override { NewUIScreen::Update(ms); }
    void OnActivate(bool) override {}
    void OnPreLoadFile(LuaConfig&) override {}
    void OnLoad(LuaConfig&) override {}
    void OnPostLoad() override {}
};

}  // namespace UI
