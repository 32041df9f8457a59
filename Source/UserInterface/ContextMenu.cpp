/*
 * Builds context menus, their items and menu strips from Lua tables, and handles opening, nesting,
 * check marks and closing. A menu puts its items in an item frame when it has one, and an item
 * creates a hidden sub-menu with its first sub-item. Opening a sub-menu hangs it under the root
 * menu, while m_parentMenu keeps the logical chain that Hide follows back up. The focused menu is
 * shared by all menus and moves with Show and Hide. Each Load goes through the template first and
 * then reads the own keys over it.
 */
#include "Source/UserInterface/ContextMenu.h"

#include <algorithm>

#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// Show sets this to the menu opened and Hide to the parent of the menu closed, so hiding a root
// leaves null.
ContextMenu* ContextMenu::ms_focusedContextMenu = nullptr;

namespace {

// Serves as element name, as table key and for the search after a template load, so all of these
// must agree.
constexpr const char* kItemFrameName = "contextItemFrame";

}  // namespace

// ---- items ----

ContextMenuItem::ContextMenuItem(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

ContextMenuItem::ContextMenuItem(LuaConfig& config, ContextMenu* menu) : InterfaceElement(nullptr, nullptr), m_menu(menu)
{
    Load(config, false);
}

// The copy shares the checked graphic but has its own parts and sub-menu. Its m_menu still names
// the source's menu until a menu takes the copy in, as AddMenuItem and ContextMenu's copy
// constructor do.
ContextMenuItem::ContextMenuItem(const ContextMenuItem& other)
    : InterfaceElement(other),
      m_checkedIconGraphic(other.m_checkedIconGraphic),
      m_menu(other.m_menu),
      m_onCheckChanged(other.m_onCheckChanged),
      m_getCheckState(other.m_getCheckState),
      m_forceSubItemFill(other.m_forceSubItemFill),
      m_text(other.m_text),
      m_checkable(other.m_checkable),
      m_checked(other.m_checked)
{
    // The parts are the copy's own cloned children, found by the names the source's parts have.
    auto own = [this](const InterfaceElement* part) {
        return part != nullptr ? FindNamedElement(part->GetName().c_str()) : nullptr;
    };
    m_icon = own(other.m_icon);
    m_textElement = dynamic_cast<NewTextLabel*>(own(other.m_textElement));
    m_keyBindingText = own(other.m_keyBindingText);
    m_subMenuIcon = own(other.m_subMenuIcon);
    // A sub-menu of its own: the source's may be freed or opened elsewhere.
    if (other.m_subMenu != nullptr) {
        m_subMenu = new ContextMenu(*other.m_subMenu);
        m_subMenu->SetVisible(false);
        m_subMenu->m_parentMenu = nullptr;
        m_subMenu->SetSourceElement(this);
        m_subItems = m_subMenu->Items();
    }
}

ContextMenuItem::~ContextMenuItem()
{
    // A sub-menu that ShowSubMenu has attached is among the root menu's children; only one still
    // without a parent is the item's to free.
    if (m_subMenu != nullptr && m_subMenu->GetParent() == nullptr)
        delete m_subMenu;
}

void ContextMenuItem::FindParts()
{
    m_icon = FindNamedElement("contextMenuItemIcon");
    m_textElement = dynamic_cast<NewTextLabel*>(FindNamedElement("contextMenuItemText"));
    m_keyBindingText = FindNamedElement("contextMenuKeyBindingText");
    m_subMenuIcon = FindNamedElement("contextMenuSubMenuIcon");
}

// The template pass loads the children and finds the parts, so the second pass can set text and
// icon on parts that exist. Sub-items are created in the second pass only.
void ContextMenuItem::Load(LuaConfig& config, bool isTemplate)
{
    ReadTemplate(config, [&] { Load(config, true); });
    if (isTemplate) {
        InterfaceElement::Load(config);
        FindParts();
        if (IsTable(config, "CheckedIconGraphic")) {
            config.PushTable("CheckedIconGraphic");
            m_checkedIconGraphic = SharedGraphicFactory::Create(config);
            config.PopTable();
        }
    }
    LoadNoChildren(config);
    std::wstring text;
    if (ReadLocalised(config, "text", text, 2048, 1023)) {
        m_text = text;
        if (m_textElement != nullptr)
            m_textElement->SetText(m_text.c_str(), true);
    }
    ReadString(config, "onCheckChanged", m_onCheckChanged, 4095);
    // A check-state script alone makes the item checkable; an isCheckable key, read next, can
    // still turn that off.
    if (ReadString(config, "getCheckState", m_getCheckState, 4095) && !m_getCheckState.empty())
        m_checkable = true;
    const bool checkableGiven = ReadBool(config, "isCheckable", m_checkable);
    // The check mark is drawn in the icon, so IconGraphic is read only when the isCheckable key is
    // absent.
    if (checkableGiven) {
        bool checked = m_checked;
        if (ReadBool(config, "isChecked", checked))
            SetIsChecked(checked);
    } else if (m_icon != nullptr && IsTable(config, "IconGraphic")) {
        config.PushTable("IconGraphic");
        m_icon->m_backgroundGraphic = SharedGraphicFactory::Create(config);
        config.PopTable();
    }
    // Read before the sub-items, because the first AddMenuItem copies the flag into the sub-menu
    // it makes.
    ReadBool(config, "forceSubItemFill", m_forceSubItemFill);
    if (isTemplate)
        return;
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type == "ContextMenuItem")
            AddMenuItem(new ContextMenuItem(config));
    });
}

// The state is kept even if the item is not checkable or has no icon. Unchecking removes the
// icon's graphic, whatever it was; checking without a checked graphic leaves the icon as it is.
void ContextMenuItem::SetIsChecked(bool checked)
{
    m_checked = checked;
    if (!m_checkable || m_icon == nullptr)
        return;
    if (!checked)
        m_icon->m_backgroundGraphic = nullptr;
    else if (m_checkedIconGraphic != nullptr)
        m_icon->m_backgroundGraphic = m_checkedIconGraphic;
}

// Null and an item already held are ignored. The sub-menu starts hidden and without a parent;
// ShowSubMenu attaches it when it is first opened.
void ContextMenuItem::AddMenuItem(ContextMenuItem* item)
{
    if (item == nullptr || std::find(m_subItems.begin(), m_subItems.end(), item) != m_subItems.end())
        return;
    if (m_subMenu == nullptr) {
        m_subMenu = new ContextMenu(nullptr, "Submenu");
        m_subMenu->m_forceSubItemFill = m_forceSubItemFill;
        m_subMenu->SetVisible(false);
        m_subMenu->SetSourceElement(this);
    }
    m_subMenu->AddMenuItem(item);
    m_subItems.push_back(item);
    if (m_subMenuIcon != nullptr)
        m_subMenuIcon->SetVisible(true);
}

void ContextMenuItem::ShowSubMenu()
{
    if (m_subMenu == nullptr)
        return;
    // The root is the element parent at whatever depth the item sits, while m_parentMenu names the
    // menu holding the item, which is the link Hide follows.
    if (m_subMenu->GetParent() == nullptr && m_menu != nullptr) {
        m_menu->GetRootContextMenu()->InterfaceElement::AddChildR(m_subMenu);
        m_subMenu->m_parentMenu = m_menu;
    }
    const Rect_i r = CalcAbsoluteRectPixels();
    // The sub-menu opens at the item's right edge, level with its top: an item at 200, 80 that is
    // 120 wide gives 320, 80. The top-level element is left alone, hence makeTopLevel is false.
    ContextMenuEventArgs args;
    args.source = this;
    args.x = r.x + r.width;
    args.y = r.y;
    args.makeTopLevel = false;
    m_subMenu->Show(&args);
}

// Nothing is read back from the script here, so a script that is to change the mark has to do it
// itself.
void ContextMenuItem::Show(ContextMenuEventArgs*)
{
    if (m_checkable && !m_getCheckState.empty())
        RunLuaString(m_getCheckState);
}

namespace {

// Asks the sub-menu's children in order and returns the first hit. The item has to pass the search
// on itself, since its sub-menu hangs under the root or nowhere, not under the item.
template <class Value, class Ask>
InterfaceElement* FindInSubMenu(ContextMenu* subMenu, Value value, Ask ask)
{
    if (subMenu == nullptr)
        return nullptr;
    for (InterfaceElement* child : subMenu->GetChildren())
        if (InterfaceElement* found = ask(child, value))
            return found;
    return nullptr;
}

}  // namespace

InterfaceElement* ContextMenuItem::FindElementWithCustomData(unsigned int value)
{
    // The value is widened to 64 bits, so custom data with a higher bit set does not match:
    // 0x100000005 is not found by 5.
    if (m_customData == static_cast<uint64_t>(value))
        return this;
    return FindInSubMenu(m_subMenu, value, [](InterfaceElement* e, unsigned int v) { return e->FindElementWithCustomData(v); });
}

InterfaceElement* ContextMenuItem::FindElementWithCustomData2(unsigned int value)
{
    if (m_customData2 == value)
        return this;
    return FindInSubMenu(m_subMenu, value, [](InterfaceElement* e, unsigned int v) { return e->FindElementWithCustomData2(v); });
}

InterfaceElement* ContextMenuItem::FindElementWithCustomData3(int value)
{
    if (m_customData3 == value)
        return this;
    return FindInSubMenu(m_subMenu, value, [](InterfaceElement* e, int v) { return e->FindElementWithCustomData3(v); });
}

void ContextMenuItem::OnEnable(bool enabled)
{
    InterfaceElement* const parts[] = {m_textElement, m_keyBindingText, m_icon, m_subMenuIcon};
    for (InterfaceElement* part : parts)
        if (part != nullptr)
            part->SetEnabled(enabled);
}

// The click signal fires before the toggle, so its listeners still see the old check state. An
// item with a sub-menu opens it and leaves the menus open; another item closes the whole chain.
// The check handler runs last and learns the new state.
void ContextMenuItem::OnMouseClicked(const Vector_2i&, const MouseButton&)
{
    m_clickSignal.Fire(static_cast<InterfaceElement*>(this));
    if (m_subMenu != nullptr) {
        ShowSubMenu();
    } else if (m_menu != nullptr) {
        // A sub-menu's close runs up the chain; the root's leaves the top-level element to us.
        ContextMenu* root = m_menu->GetRootContextMenu();
        m_menu->Hide(true);
        if (NewUIScreenManager::ms_topLevelElement == root)
            NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
    }
    if (!m_checkable)
        return;
    SetIsChecked(!m_checked);
    if (m_onCheckChanged.empty())
        return;
    // The script learns the new state where its text says "%b" (first place only).
    std::string handler = m_onCheckChanged;
    const size_t at = handler.find("%b");
    // An item just checked turns SetOption(%b) into SetOption( 1), one just unchecked into
    // SetOption( 0).
    if (at != std::string::npos)
        handler.replace(at, 2, m_checked ? " 1" : " 0");
    RunLuaString(handler);
}

void ContextMenuItem::OnMouseEnter(const Vector_2i&, const MouseButton&)
{
    if (m_subMenu == nullptr || !m_subMenu->m_visible) {
        // The siblings' sub-menus are closed before this one opens. In the other order Hide would
        // move the focus from the new sub-menu back to its parent.
        if (InterfaceElement* parent = GetParent())
            for (InterfaceElement* sibling : parent->GetChildren()) {
                if (sibling == this || std::string(sibling->GetType()) != "ContextMenuItem")
                    continue;
                ContextMenu* open = static_cast<ContextMenuItem*>(sibling)->SubMenu();
                if (open != nullptr && open->m_visible)
                    open->Hide(false);
            }
        ShowSubMenu();
    }
    m_mouseOver = true;
}

// ---- menu ----

ContextMenu::ContextMenu(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name)
{
    if (parent != nullptr && std::string(parent->GetType()) == "ContextMenu")
        m_parentMenu = static_cast<ContextMenu*>(parent);
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultContextMenuStyle(), name);
}

ContextMenu::ContextMenu(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

// A copy refers to its own cloned item frame and items, never to the source's, so that it keeps
// working after the source is destroyed.
ContextMenu::ContextMenu(const ContextMenu& other) : InterfaceElement(other)
{
    m_openingSignal = other.m_openingSignal;
    m_closingSignal = other.m_closingSignal;
    m_source = other.m_source;
    m_parentMenu = other.m_parentMenu;
    m_onOpening = other.m_onOpening;
    m_forceSubItemFill = other.m_forceSubItemFill;
    if (other.m_itemTemplate != nullptr)
        m_itemTemplate = std::make_unique<ContextMenuItem>(*other.m_itemTemplate);
    m_itemFrame = other.m_itemFrame != nullptr ? FindNamedElement(other.m_itemFrame->GetName().c_str()) : nullptr;
    // A sub-menu cloned along with the children can still name the source as its parent menu,
    // which would send Hide up the source's chain.
    for (InterfaceElement* child : GetChildren())
        if (auto* sub = dynamic_cast<ContextMenu*>(child))
            if (sub->m_parentMenu == &other)
                sub->m_parentMenu = this;
    InterfaceElement* holder = m_itemFrame != nullptr ? m_itemFrame : this;
    // The cloned items still point at the source menu; unless this is changed, a click in the copy
    // would close the source.
    for (InterfaceElement* child : holder->GetChildren())
        if (auto* item = dynamic_cast<ContextMenuItem*>(child)) {
            item->m_menu = this;
            m_items.push_back(item);
        }
}

ContextMenu& ContextMenu::operator=(const ContextMenu& o)
{
    if (&o == this)
        return *this;
    CopyNoChildren(o);
    m_forceSubItemFill = o.m_forceSubItemFill;
    if (m_itemFrame == nullptr)
        m_itemFrame = new NewFrame(this, kItemFrameName);
    // The fixed name is put back after the assignment, since the frame is looked up by it.
    if (o.m_itemFrame != nullptr) {
        m_itemFrame->InterfaceElement::operator=(*o.m_itemFrame);
        m_itemFrame->SetName(kItemFrameName);
    }
    return *this;
}

// The item frame comes from the template's children, else from the own table, else from a clone of
// the default style's frame. With none of these the items hang directly on the menu, and Show
// skips the positioning. The frame must be settled before the items are read, because AddMenuItem
// picks their holder.
void ContextMenu::Load(LuaConfig& config, bool fromTemplate)
{
    ReadTemplate(config, [&] { Load(config, true); });
    if (fromTemplate) {
        InterfaceElement::Load(config);
        m_itemFrame = FindNamedElement(kItemFrameName);
    } else {
        LoadNoChildren(config);
    }
    ReadBool(config, "forceSubItemFill", m_forceSubItemFill);
    ReadString(config, "onOpening", m_onOpening, 4095);
    m_layout.position.xUnit = m_layout.position.yUnit = REL_AbsPx;
    // Starts hidden, since Show returns at once for a visible menu.
    SetVisible(false);
    if (IsTable(config, "ItemToClone")) {
        config.PushTable("ItemToClone");
        std::string type;
        if (ReadString(config, "type", type, 254) && type == "ContextMenuItem")
            m_itemTemplate = std::make_unique<ContextMenuItem>(config);
        config.PopTable();
    }
    if (fromTemplate)
        return;
    if (m_itemFrame == nullptr) {
        if (IsTable(config, kItemFrameName)) {
            config.PushTable(kItemFrameName);
            m_itemFrame = new NewFrame(config);
            config.PopTable();
            m_itemFrame->SetName(kItemFrameName);
            InterfaceElement::AddChildR(m_itemFrame);
        } else if (StyleSheet::Existing() != nullptr && StyleSheet::Existing()->DefaultContextMenuStyle() != nullptr) {
            ContextMenu* style = StyleSheet::Existing()->DefaultContextMenuStyle();
            // The default style may be the very menu being loaded, which has no frame of its own
            // to clone at this point.
            if (style != this && style->m_itemFrame != nullptr) {
                m_itemFrame = style->m_itemFrame->clone();
                InterfaceElement::AddChildR(m_itemFrame);
            }
        }
    }
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type == "ContextMenuItem")
            AddMenuItem(new ContextMenuItem(config, this));
    });
}

// Null and duplicates are ignored. The item needs m_menu to attach its sub-menu and to close the
// chain on a click.
void ContextMenu::AddMenuItem(ContextMenuItem* item)
{
    if (item == nullptr || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    m_items.push_back(item);
    (m_itemFrame != nullptr ? m_itemFrame : this)->AddChildR(item);
    item->m_menu = this;
}

// Detaches the item without deleting it; an item the menu does not list is ignored.
void ContextMenu::RemoveMenuItem(ContextMenuItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    (m_itemFrame != nullptr ? m_itemFrame : this)->RemoveChildR(item);
}

// The argument is not used. The result is null when no ItemToClone was read; otherwise the clone
// is already in the menu.
ContextMenuItem* ContextMenu::InsertContextMenuItemClone(const char*)
{
    if (m_itemTemplate == nullptr)
        return nullptr;
    auto* item = static_cast<ContextMenuItem*>(m_itemTemplate->clone());
    AddMenuItem(item);
    return item;
}

ContextMenu* ContextMenu::GetRootContextMenu()
{
    ContextMenu* menu = this;
    while (menu->m_parentMenu != nullptr)
        menu = menu->m_parentMenu;
    return menu;
}

// Returns false for a menu already visible, leaving its place and source as they were. Null args
// stand for default ones.
bool ContextMenu::Show(ContextMenuEventArgs* args)
{
    if (m_visible)
        return false;
    ContextMenuEventArgs none;
    const ContextMenuEventArgs& a = args != nullptr ? *args : none;
    if (m_itemFrame != nullptr) {
        const Rect_i sector = NewUIScreenManager::i()->GetSectorRect(m_itemFrame->Layout().sector);
        // The position is relative to the frame's sector: x 500 in a sector starting at 200 gives
        // 300.
        const int x = static_cast<int>(a.x - sector.x), y = static_cast<int>(a.y - sector.y);
        m_itemFrame->Layout().position.xUnit = m_itemFrame->Layout().position.yUnit = REL_AbsPx;
        if (m_itemFrame->Layout().SetPosFromPixels(&x, &y))
            m_itemFrame->AddLayoutStatus(1);
    }
    // Source, visibility and focus are set before the signal and the scripts run, so those find
    // the menu in its opened state.
    m_source = a.source;
    SetVisible(true);
    ms_focusedContextMenu = this;
    m_openingSignal.Fire(static_cast<InterfaceElement*>(this));
    RunLuaString(m_onOpening);
    if (m_source != nullptr)
        RunLuaString(m_source->m_onContextMenuOpening);
    for (ContextMenuItem* item : m_items)
        item->Show(args);
    // This layout follows the scripts, which may change the items, and supplies the widths that
    // the fill below compares.
    DoLayout(nullptr, nullptr, 1);
    if (m_forceSubItemFill) {
        // Widths of 80, 120 and 95 make the second item the reference, and the other two are set
        // to 120 pixels.
        ContextMenuItem* reference = nullptr;
        for (ContextMenuItem* item : m_items) {
            if (reference == nullptr) {
                if (item->Layout().flags & LF_HasVolume)
                    reference = item;
            } else if (item->Layout().outerRect.width > reference->Layout().outerRect.width) {
                reference = item;
            }
        }
        if (reference != nullptr) {
            const float width = static_cast<float>(reference->Layout().outerRect.width);
            for (ContextMenuItem* item : m_items)
                if (item != reference) {
                    item->Layout().size.x = width, item->Layout().size.xUnit = REL_AbsPx;
                    item->AddLayoutStatus(1);
                }
            DoLayout(nullptr, nullptr, 3);
        }
    }
    DoLayout(nullptr, nullptr, 3);
    if (a.makeTopLevel)
        NewUIScreenManager::i()->SetTopLevelElement(this, Vector_2i{});
    return true;
}

// The closing signal fires while the menu is still visible but after the focus has passed to the
// parent. Child sub-menus are hidden directly, without a closing signal of their own. With
// closeChain, closing a third-level menu also hides the second level and then the root.
void ContextMenu::Hide(bool closeChain)
{
    ms_focusedContextMenu = m_parentMenu;
    m_closingSignal.Fire(static_cast<InterfaceElement*>(this));
    SetVisible(false);
    for (InterfaceElement* child : GetChildren())
        if (std::string(child->GetType()) == "ContextMenu")
            child->SetVisible(false);
    if (m_parentMenu == nullptr)
        return;
    if (closeChain) {
        NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
        m_parentMenu->Hide(true);
    }
}

// ---- menu strip ----

MenuStripItem::MenuStripItem(LuaConfig& config) : TextButton(nullptr, "noname", false) { Load(config, false); }

// The button's keys are read in both passes, so the item's own values replace the template's.
void MenuStripItem::Load(LuaConfig& config, bool fromTemplate)
{
    ReadTemplate(config, [&] { Load(config, true); });
    if (fromTemplate)
        InterfaceElement::Load(config);
    TextButton::Load(config);
}

MenuStrip::MenuStrip(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

void MenuStrip::Load(LuaConfig& config, bool fromTemplate)
{
    ReadTemplate(config, [&] { Load(config, true); });
    if (fromTemplate)
        InterfaceElement::Load(config);
    LoadNoChildren(config);
    // There is no early return for the template pass as in ContextMenu::Load, so strip items in a
    // template's numbered tables are added too.
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type == "MenuStripItem") {
            auto* item = new MenuStripItem(config);
            item->m_strip = this;
            AddChildR(item);
        }
    });
}

}  // namespace UI
