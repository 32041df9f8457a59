// The right-click order menu: opened over the world with Shift and the right button, it offers
// the orders the selection can give, in cascading submenus, each enabled by whether it applies to
// the object under the mouse. The list form builds its rows from templates at each opening; the
// radial form is laid out by its screen file and only enabled here. Made by the menu factory for
// the classes "RightClickMenu" and "RightClickRadialMenu". Game thread only.
#pragma once

#include <cstdint>
#include <list>

#include "Source/UserInterface/NewUIScreen.h"

class Ent;

namespace UI {

class ContextMenu;
class InterfaceElement;
class NewTextLabel;

class RightClickMenu : public NewUIScreen {
public:
#include "Source/Engine/RightClickMenu_orders.inl"

    static void Menu_Salvage(InterfaceElement*, int, int, unsigned int);
    static void Menu_SalCap(InterfaceElement*, int, int, unsigned int);
    static void Menu_Custom(InterfaceElement*, int, int, unsigned int);
    static void Menu_Kamikaze(InterfaceElement*, int, int, unsigned int);
    static void Menu_DamageSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_EvasiveSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_NeutralSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_StrikeGeneric(InterfaceElement*, int, int, unsigned int);
    static void Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int);
    static void OnOpenSubMenu(InterfaceElement*, int, int, unsigned int);
    static void OnCloseSubMenu(InterfaceElement*, int, int, unsigned int);

private:
    void Build(Ent* target);
    void Place(InterfaceElement* element);
    InterfaceElement* Parent() const;
};

class RightClickRadialMenu : public NewUIScreen {
public:
    explicit RightClickRadialMenu(const char* name) : NewUIScreen(name) {}
    ~RightClickRadialMenu() override = default;
    void OnActivate(bool active) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnPostLoad() override;

    static void CloseMenu(InterfaceElement*, int, int, unsigned int);
    static void CloseMenu(InterfaceElement*);

    ContextMenu* m_contextMenu = nullptr;
    // The object under the mouse when the menu last opened (0: none), for the screen file's
    // handlers through the in-game user events.
    static inline uint32_t ms_target = 0;
};

}  // namespace UI
