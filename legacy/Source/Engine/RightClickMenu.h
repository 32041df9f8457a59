// The legacy order menu: Shift and the right button over the game view open it as a popup; each
// opening rebuilds its entries from the four templates of its screen file for the selection and
// the object under the mouse (orders, special orders, tactics, strike groups, focus, the tactical
// overlay), each enabled only when the selection can carry it out. Sub-menus are top-level frames
// of the screen that cascade to the right of their entry, or to the left once one would cross the
// interface's right edge. Made by the menu factory for the class "RightClickMenu". Game thread only.
#pragma once

#include <cstdint>
#include <list>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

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
    InterfaceElement* StartSubMenu(const wchar_t* text);
    // Pops the sub-menu being built: the container before it is current again.
    void EndSubMenu();
    InterfaceElement* AddMenuItem(const wchar_t* text, Handler action, int data);

    // The order items both editions share (RightClickMenu_orders.cpp).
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
    static void Menu_SensorPing(InterfaceElement*, int, int, unsigned int);
    static void Menu_Mines(InterfaceElement*, int, int, unsigned int);
    static void Menu_SpecialAttack(InterfaceElement*, int, int, unsigned int);
    static void Menu_Scuttle(InterfaceElement*, int, int, unsigned int);
    static void Menu_Aggressive(InterfaceElement*, int, int, unsigned int);
    static void Menu_Defensive(InterfaceElement*, int, int, unsigned int);
    static void Menu_Passive(InterfaceElement*, int, int, unsigned int);
    static void Menu_Focus(InterfaceElement*, int, int, unsigned int);
    static void CloseMenu(InterfaceElement*, int, int, unsigned int);
    static void SendTactics(uint32_t value);

    // This edition's strike-group and overlay items.
    static void Menu_Strike1(InterfaceElement*, int, int, unsigned int);
    static void Menu_Strike2(InterfaceElement*, int, int, unsigned int);
    static void Menu_Strike3(InterfaceElement*, int, int, unsigned int);
    static void Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int);
    static void Menu_Overlay1(InterfaceElement*, int, int, unsigned int);
    static void Menu_Overlay2(InterfaceElement*, int, int, unsigned int);
    static void Menu_Overlay3(InterfaceElement*, int, int, unsigned int);
    static void Menu_Overlay4(InterfaceElement*, int, int, unsigned int);
    static void Menu_OverlayOff(InterfaceElement*, int, int, unsigned int);
    static void OnOpenSubMenu(InterfaceElement*, int, int, unsigned int);
    static void OnCloseSubMenu(InterfaceElement*, int, int, unsigned int);

    // The templates.
    InterfaceElement* m_menu = nullptr;
    InterfaceElement* m_subMenuTemplate = nullptr;
    InterfaceElement* m_menuItemTemplate = nullptr;
    InterfaceElement* m_menuLabelTemplate = nullptr;
    // The innermost open sub-menu frame (null: none).
    InterfaceElement* m_openSubMenu = nullptr;
    // The side sub-menus open on: false right of their entry, true left.
    bool m_openLeft = false;
    // The object under the mouse when the menu opened (0: none).
    uint32_t m_targetId = 0;
    // The sub-menus being built, the last pushed at the back (the current container).
    std::list<InterfaceElement*> m_buildStack;
    // Every sub-menu frame made, removed at the next activation.
    std::list<InterfaceElement*> m_subMenus;

private:
    InterfaceElement* Container() const;
    void Empty();
    void Build();
    void Place(int labelHeight);
};

}  // namespace UI
