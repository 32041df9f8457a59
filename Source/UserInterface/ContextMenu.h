// The pop-up menu: a hidden element holding items in an item frame, shown at the mouse for a
// source element, made the top-level element so that a press outside closes it, and closed again
// with its sub-menus. Items with sub-items open sub-menus that chain back to their parent menu;
// one menu at a time is the focused one. Also the menu strip, a bar of menu-strip items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"

namespace UI {

class ContextMenu;
class MenuStrip;

struct ContextMenuEventArgs {
    InterfaceElement* source = nullptr;
    // Window pixels.
    double x = 0.0, y = 0.0;
    bool makeTopLevel = false;
};

// An item of a context menu. An item described with a "SubMenu" table owns a sub-menu, which a
// click opens at the item's right edge; a click on an item without one closes the menus.
// stand-in: qv_uitoolkit
class ContextMenuItem : public TextButton {
public:
    explicit ContextMenuItem(LuaConfig& config);
    ContextMenuItem(LuaConfig& config, ContextMenu* menu);
    ContextMenuItem(const ContextMenuItem& other);
    ~ContextMenuItem() override;
    InterfaceElement* clone() const override { return new ContextMenuItem(*this); }
    const char* GetType() const override { return "ContextMenuItem"; }
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    // Called for every item when its menu opens: a sub-menu left open is closed.
    void Show(ContextMenuEventArgs* args);
    void OpenSubMenu();
    ContextMenu* SubMenu() const { return m_subMenu; }

    ContextMenu* m_menu = nullptr;

private:
    void LoadSubMenu(LuaConfig& config);
    // Owned while it has no parent; once opened it lives among the root menu's children.
    ContextMenu* m_subMenu = nullptr;
};

class ContextMenu : public InterfaceElement {
public:
    ContextMenu(InterfaceElement* parent, const char* name);
    explicit ContextMenu(LuaConfig& config);
    ContextMenu(const ContextMenu& other);
    ContextMenu& operator=(const ContextMenu& other);
    InterfaceElement* clone() const override { return new ContextMenu(*this); }
    const char* GetType() const override { return "ContextMenu"; }
    void OnUpdate(unsigned int) override {}
    void OnFocus(bool) override {}

    void Load(LuaConfig& config, bool fromTemplate);
    void AddMenuItem(ContextMenuItem* item);
    void RemoveMenuItem(ContextMenuItem* item);
    ContextMenuItem* InsertContextMenuItemClone(const char* name);
    ContextMenu* GetRootContextMenu();
    bool Show(ContextMenuEventArgs* args);
    void Hide(bool closeChain);

    const std::vector<ContextMenuItem*>& Items() const { return m_items; }
    InterfaceElement* ItemFrame() const { return m_itemFrame; }
    InterfaceElement* SourceElement() const { return m_source; }

    static ContextMenu* ms_focusedContextMenu;
    UISignal m_openingSignal;
    UISignal m_closingSignal;
    ContextMenu* m_parentMenu = nullptr;
    std::string m_onOpening;
    bool m_forceSubItemFill = false;

private:
    std::vector<ContextMenuItem*> m_items;
    InterfaceElement* m_source = nullptr;
    InterfaceElement* m_itemFrame = nullptr;
    std::unique_ptr<ContextMenuItem> m_itemTemplate;
};

class MenuStripItem : public TextButton {
public:
    explicit MenuStripItem(LuaConfig& config);
    MenuStripItem(const MenuStripItem& other) : TextButton(other), m_strip(other.m_strip) {}
    InterfaceElement* clone() const override { return new MenuStripItem(*this); }
    const char* GetType() const override { return "MenuStripItem"; }
    void OnUpdate(unsigned int) override {}
    void Load(LuaConfig& config, bool fromTemplate);

    MenuStrip* m_strip = nullptr;
};

class MenuStrip : public InterfaceElement {
public:
    explicit MenuStrip(LuaConfig& config);
    MenuStrip(const MenuStrip& other) : InterfaceElement(other), m_reserved(other.m_reserved) {}
    InterfaceElement* clone() const override { return new MenuStrip(*this); }
    const char* GetType() const override { return "MenuStrip"; }
    void OnUpdate(unsigned int) override {}
    void Load(LuaConfig& config, bool fromTemplate);

private:
    void* m_reserved = nullptr;
};

}  // namespace UI
