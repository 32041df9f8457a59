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
    typedef void (*Handler)(InterfaceElement*, int, int, unsigned int);

    explicit RightClickMenu(const char* name) : NewUIScreen(name) {}
    ~RightClickMenu() override;
    void OnActivate(bool active) override;
    void OnPostLoad() override;

    NewTextLabel* AddMenuLabel(const wchar_t* text);
    InterfaceElement* AddMenuItem(const wchar_t* text, Handler handler, int32_t index);
    InterfaceElement* StartSubMenu(const wchar_t* text);
    void EndSubMenu();

    static void Menu_Move(InterfaceElement*, int, int, unsigned int);
    static void Menu_Attack(InterfaceElement*, int, int, unsigned int);
    static void Menu_Guard(InterfaceElement*, int, int, unsigned int);
    static void Menu_Dock(InterfaceElement*, int, int, unsigned int);
    static void Menu_Waypoint(InterfaceElement*, int, int, unsigned int);
    static void Menu_Stop(InterfaceElement*, int, int, unsigned int);
    static void Menu_Retire(InterfaceElement*, int, int, unsigned int);
    static void Menu_Harvest(InterfaceElement*, int, int, unsigned int);
    static void Menu_Repair(InterfaceElement*, int, int, unsigned int);
    static void Menu_DefenseField(InterfaceElement*, int, int, unsigned int);
    static void Menu_Cloak(InterfaceElement*, int, int, unsigned int);
    static void Menu_Capture(InterfaceElement*, int, int, unsigned int);
    static void Menu_Salvage(InterfaceElement*, int, int, unsigned int);
    static void Menu_SalCap(InterfaceElement*, int, int, unsigned int);
    static void Menu_Custom(InterfaceElement*, int, int, unsigned int);
    static void Menu_Kamikaze(InterfaceElement*, int, int, unsigned int);
    static void Menu_SensorPing(InterfaceElement*, int, int, unsigned int);
    static void Menu_Mines(InterfaceElement*, int, int, unsigned int);
    static void Menu_SpecialAttack(InterfaceElement*, int, int, unsigned int);
    static void Menu_Scuttle(InterfaceElement*, int, int, unsigned int);
    static void Menu_Focus(InterfaceElement*, int, int, unsigned int);
    static void Menu_Aggressive(InterfaceElement*, int, int, unsigned int);
    static void Menu_Defensive(InterfaceElement*, int, int, unsigned int);
    static void Menu_Passive(InterfaceElement*, int, int, unsigned int);
    static void Menu_DamageSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_EvasiveSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_NeutralSt(InterfaceElement*, int, int, unsigned int);
    static void Menu_StrikeGeneric(InterfaceElement*, int, int, unsigned int);
    static void Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int);
    // The legacy strike-group screen's three formation buttons.
    static void Menu_Strike1(InterfaceElement*, int, int, unsigned int);
    static void Menu_Strike2(InterfaceElement*, int, int, unsigned int);
    static void Menu_Strike3(InterfaceElement*, int, int, unsigned int);
    static void CloseMenu(InterfaceElement*, int, int, unsigned int);
    static void OnOpenSubMenu(InterfaceElement*, int, int, unsigned int);
    static void OnCloseSubMenu(InterfaceElement*, int, int, unsigned int);

    // The tactics word the tactics and stance rows send (bits 0-3 tactics, bit 4 keep them, bit 5
    // set the stance, bits 8-11 the stance), for the selection, with the local player's index.
    static void SendTactics(uint32_t value);

    InterfaceElement* m_menu = nullptr;
    InterfaceElement* m_subMenuTemplate = nullptr;
    InterfaceElement* m_menuItemTemplate = nullptr;
    InterfaceElement* m_menuLabelTemplate = nullptr;
    InterfaceElement* m_openSubMenu = nullptr;
    bool m_openLeft = false;
    uint32_t m_targetId = 0;
    std::list<InterfaceElement*> m_buildStack;
    std::list<InterfaceElement*> m_subMenus;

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
