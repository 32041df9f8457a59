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
#include "Source/Engine/RightClickMenu_orders.inl"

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

private:
    InterfaceElement* Container() const;
    void Empty();
    void Build();
    void Place(int labelHeight);
};

}  // namespace UI
