// Thin screens for development: their content and behaviour come from their screen files and the
// toolkit's elements. The game balance screen exists only with the command-line option "balance",
// the developer screen only with "developer" (the menu factory checks). A screen bound to a property
// grid holds its updates while nothing is selected in the game. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class IEEditor;
class PropertyGrid;

class DeveloperScreen : public NewUIScreen {
public:
    explicit DeveloperScreen(const char* name) : NewUIScreen(name) {}
    ~DeveloperScreen() override = default;
    // Skipped while the screen has a property grid and the in-game selection is empty.
    void Update(unsigned int ms) override;
    void OnActivate(bool) override {}
    void OnPreLoadFile(LuaConfig&) override {}
    void OnLoad(LuaConfig&) override {}
    void OnPostLoad() override {}

    PropertyGrid* Grid() const { return m_grid; }

protected:
    // Whether the update is held: a bound grid with nothing selected.
    bool HoldsUpdate() const;

    PropertyGrid* m_grid = nullptr;
};

class GameBalanceScreen : public DeveloperScreen {
public:
    explicit GameBalanceScreen(const char* name) : DeveloperScreen(name) {}
    // Deactivated before it goes.
    ~GameBalanceScreen() override;
    // Binds "PropertyGrid".
    void OnPostLoad() override;
};

class PropertyEditorScreen : public NewUIScreen {
public:
    explicit PropertyEditorScreen(const char* name) : NewUIScreen(name) {}
    ~PropertyEditorScreen() override = default;
    void Update(unsigned int ms) override { NewUIScreen::Update(ms); }
    void OnActivate(bool) override {}
    void OnPreLoadFile(LuaConfig&) override {}
    void OnLoad(LuaConfig&) override {}
    // Binds "PropertyGrid" and puts an element editor "EditorWidget" on the root, which owns it.
    void OnPostLoad() override;

    PropertyGrid* Grid() const { return m_grid; }
    IEEditor* Editor() const { return m_editor; }

private:
    PropertyGrid* m_grid = nullptr;
    IEEditor* m_editor = nullptr;
};

}  // namespace UI
