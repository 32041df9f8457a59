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

// An entry of a context menu: an icon, a text and a key-binding text laid out by its template, an
// optional check mark a script reads and is told about, and an optional cascading sub-menu opening
// at the entry's right edge. A click on an entry without sub-menu closes the whole cascade.
//
// Ownership: the sub-menu is owned while it has no parent; once opened it lives among the root
// menu's children. A copy has its own sub-menu and refers to its own cloned parts.
class ContextMenuItem : public InterfaceElement {
public:
    explicit ContextMenuItem(LuaConfig& config);
    ContextMenuItem(LuaConfig& config, ContextMenu* menu);
    ContextMenuItem(const ContextMenuItem& other);
    ContextMenuItem& operator=(const ContextMenuItem&) = delete;
    ~ContextMenuItem() override;
    InterfaceElement* clone() const override { return new ContextMenuItem(*this); }
    InterfaceElement* FindElementWithCustomData(unsigned int value) override;
    InterfaceElement* FindElementWithCustomData2(unsigned int value) override;
    InterfaceElement* FindElementWithCustomData3(int value) override;
    const char* GetType() const override { return "ContextMenuItem"; }
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnUpdate(unsigned int) override {}
    void OnEnable(bool enabled) override;

    void Load(LuaConfig& config, bool isTemplate);
    void SetIsChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    bool IsCheckable() const { return m_checkable; }
    void AddMenuItem(ContextMenuItem* item);
    void ShowSubMenu();
    // Called for every entry when its menu opens: the script may set the check state first.
    void Show(ContextMenuEventArgs* args);
    ContextMenu* SubMenu() const { return m_subMenu; }
    const std::vector<ContextMenuItem*>& SubItems() const { return m_subItems; }
    const std::wstring& GetText() const { return m_text; }
    InterfaceElement* IconElement() const { return m_icon; }
    NewTextLabel* TextElement() const { return m_textElement; }
    InterfaceElement* KeyBindingTextElement() const { return m_keyBindingText; }
    InterfaceElement* SubMenuIconElement() const { return m_subMenuIcon; }

    UISignal m_clickSignal;
    std::shared_ptr<Graphic> m_checkedIconGraphic;
    ContextMenu* m_menu = nullptr;
    std::string m_onCheckChanged;
    std::string m_getCheckState;
    bool m_forceSubItemFill = false;

private:
    void FindParts();

    InterfaceElement* m_icon = nullptr;
    NewTextLabel* m_textElement = nullptr;
    InterfaceElement* m_keyBindingText = nullptr;
    std::wstring m_text;
    InterfaceElement* m_subMenuIcon = nullptr;
    bool m_checkable = false;
    bool m_checked = false;
    std::vector<ContextMenuItem*> m_subItems;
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
    void SetSourceElement(InterfaceElement* source) { m_source = source; }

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
