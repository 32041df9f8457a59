#include "Source/UserInterface/InterfaceElement.h"

#include <algorithm>
#include <list>
#include <strings.h>

#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

InterfaceElement::KeyBinder InterfaceElement::ms_keybinder = nullptr;
int32_t InterfaceElement::ms_count = 0;

const char* const kHandlerKeys[HT_Count] = {
    "onMouseMoved", "onMouseClicked", "onMouseCtrlClicked", "onMouseShiftClicked", "onMouseEnter", "onMouseExit",
    "onMousePressed", "onMouseReleased", "onMouseDoubleClicked", "onMouseRightClicked", "onKeyPressed",
    "onKeyReleased", "onKeyRepeat", "onResize", "onUpdate", "onLoad", "onDraw", "UINavOnSelect", "UINavOnDeselect",
    "soundOnEnter", "soundOnExit", "soundOnClicked", "soundOnPressed", "soundOnReleased", "soundOnKeyDown",
    "soundOnKeyUp", "soundOnKeyRepeat"};

InterfaceElement::InterfaceElement(LuaConfig& config)
{
    Init();
    TakeSerial();
    LoadNoChildren(config);
    LoadJustChildren(config);
}

InterfaceElement::InterfaceElement(Unloaded)
{
    Init();
    TakeSerial();
}

InterfaceElement::InterfaceElement(const InterfaceElement& other)
{
    Init();
    TakeSerial();
    *this = other;
}

InterfaceElement::InterfaceElement(InterfaceElement* parent, const char* name)
{
    Init();
    TakeSerial();
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (InterfaceElement* style = sheet->DefaultElementStyle())
            if (style != this)
                *this = *style;
    if (name != nullptr)
        m_name = name;
    if (parent != nullptr)
        parent->AddChildR(this);
}

void InterfaceElement::Init()
{
    m_layout.Init();
    m_eventOpaque = true;
    m_blockMouseWheel = false;
    m_debugMarker = 0;
    m_visible = true;
    m_clipChildren = true;
    m_name = "unnamed";
    m_backgroundGraphicVisible = true;
    m_customData3 = -1;
    m_arrangeOrder = m_arrangeDir = m_arrangeArray = 1;
    m_enabled = false;
    OnEnable(true);
    m_enabled = true;
}

InterfaceElement::~InterfaceElement()
{
    ++ms_drawGeneration;
    for (InterfaceElement* child : m_children)
        delete child;
    m_children.clear();
    Anchor_ClearAll();
    m_anchorSpawns.clear();
    if (m_backgroundVideo != nullptr) {
        bool hack = false;
        CmdLine::Get("bgVideoHack", hack);
        if (!hack)
            delete m_backgroundVideo;
        m_backgroundVideo = nullptr;
    }
    NewUIScreen::OnElementDestruction(this);
}

InterfaceElement* InterfaceElement::clone() const { return new InterfaceElement(*this); }

void InterfaceElement::CopyNoChildren(const InterfaceElement& o)
{
    if (&o == this)
        return;
    m_eventOpaque = o.m_eventOpaque;
    m_blockMouseWheel = o.m_blockMouseWheel;
    m_debugMarker = o.m_debugMarker;
    m_autoSize = o.m_autoSize;
    m_visible = o.m_visible;
    m_ignored = o.m_ignored;
    m_hideWhenEmpty = o.m_hideWhenEmpty;
    m_mustUpdate = o.m_mustUpdate;
    m_clipChildren = o.m_clipChildren;
    m_noClip = o.m_noClip;
    m_selected = o.m_selected;
    m_name = o.m_name;
    m_backgroundGraphicVisible = o.m_backgroundGraphicVisible;
    m_backgroundGraphic2Visible = o.m_backgroundGraphic2Visible;
    m_backgroundGraphic = o.m_backgroundGraphic;
    m_backgroundGraphic2 = o.m_backgroundGraphic2;
    m_disabledGraphic = o.m_disabledGraphic;
    m_bgHAlign = o.m_bgHAlign;
    m_bgVAlign = o.m_bgVAlign;
    m_backgroundColor = o.m_backgroundColor;
    m_borderColor = o.m_borderColor;
    m_disabledColor = o.m_disabledColor;
    m_disabledBorderColor = o.m_disabledBorderColor;
    m_backgroundGraphicColor = o.m_backgroundGraphicColor;
    m_borderWidth = o.m_borderWidth;
    m_outerBorderWidth = o.m_outerBorderWidth;
    m_layout = o.m_layout;
    AddLayoutStatus(1);
    m_customData = o.m_customData;
    m_customData2 = o.m_customData2;
    m_customData3 = o.m_customData3;
    m_customDataString = o.m_customDataString;
    m_customDataWString = o.m_customDataWString;
    m_userData = o.m_userData;
    m_cursorType = o.m_cursorType;
    m_backgroundRepeat = o.m_backgroundRepeat;
    m_autoArrange = o.m_autoArrange;
    m_arrangeOrder = o.m_arrangeOrder;
    m_arrangeDir = o.m_arrangeDir;
    m_arrangeArray = o.m_arrangeArray;
    m_autoArrangeWidth = o.m_autoArrangeWidth;
    m_autoArrangeSpace = o.m_autoArrangeSpace;
    m_arrangeWeight = o.m_arrangeWeight;
    m_giveParentFocus = o.m_giveParentFocus;
    m_giveParentMouseInput = o.m_giveParentMouseInput;
    m_denyParentMouseInput = o.m_denyParentMouseInput;
    m_resizeToParent = o.m_resizeToParent;
    m_autoUniformW = o.m_autoUniformW;
    m_autoUniformH = o.m_autoUniformH;
    m_arrangeSep = o.m_arrangeSep;
    m_lines = o.m_lines;
    for (int i = 0; i < HT_Count; ++i)
        m_handlers[i] = o.m_handlers[i];
    HandlerTextsChanged();
    m_onContextMenuOpening = o.m_onContextMenuOpening;
    m_onContextMenuClosing = o.m_onContextMenuClosing;
    m_allowDoubleClicks = o.m_allowDoubleClicks;
    m_contextMenu = o.m_contextMenu;
    m_contextMenuName = o.m_contextMenuName;
    m_helpTipAnchored = o.m_helpTipAnchored;
    m_helpTipPos[0] = o.m_helpTipPos[0], m_helpTipPos[1] = o.m_helpTipPos[1];
    m_helpTipPivot[0] = o.m_helpTipPivot[0], m_helpTipPivot[1] = o.m_helpTipPivot[1];
    for (int i = 0; i < 5; ++i)
        m_helpTips[i] = o.m_helpTips[i];
    m_helpTipTextLabel = o.m_helpTipTextLabel;
    m_helpTipScreen = o.m_helpTipScreen;
    m_mouseOver = o.m_mouseOver;
    m_navSelectable = o.m_navSelectable;
    m_navLoopChildren = o.m_navLoopChildren;
    m_anchorSpawns.clear();
    for (const auto& spawn : o.m_anchorSpawns)
        m_anchorSpawns.push_back(std::make_unique<UIAnchor_Source>(*spawn));
    for (int i = 0; i < AB_Count; ++i)
        m_anchorBinds[i] = o.m_anchorBinds[i];
    for (const std::string& name : o.m_watchedAnchors)
        Anchor_Watch(name);
    if (o.m_enabled != m_enabled) {
        OnEnable(o.m_enabled);
        m_enabled = o.m_enabled;
    }
}

InterfaceElement& InterfaceElement::operator=(const InterfaceElement& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    for (InterfaceElement* child : other.m_children)
        AddChildR(child->clone());
    return *this;
}

void InterfaceElement::AddChildR(InterfaceElement* child)
{
    if (child == nullptr)
        return;
    AddChildNoLayout(child);
    DoLayout(nullptr, nullptr, 1);
}

void InterfaceElement::AddChildNoLayout(InterfaceElement* child)
{
    if (child == nullptr)
        return;
    child->m_parent = this;
    m_children.push_back(child);
    ++ms_drawGeneration;
    child->SetParentNewUIScreen(m_screen);
    if (auto* radio = dynamic_cast<RadioButton*>(child)) {
        if (radio->m_group != nullptr && radio->m_group != this)
            radio->m_group->RemoveRadioItem(radio);
        radio->m_group = this;
        if (std::find(m_radioItems.begin(), m_radioItems.end(), static_cast<RadioItem*>(radio)) == m_radioItems.end())
            m_radioItems.push_back(radio);
    }
    child->AddLayoutStatus(1);
    AddLayoutStatus(4);
}

InterfaceElement* InterfaceElement::RemoveChildR(InterfaceElement* child)
{
    if (child == nullptr)
        return nullptr;
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const InterfaceElement* c) { return c->m_serial == child->m_serial; });
    if (it == m_children.end())
        return nullptr;
    InterfaceElement* found = *it;
    // A radio button taken out leaves the group: it may outlive this element.
    if (auto* radio = dynamic_cast<RadioButton*>(found))
        if (radio->m_group == this)
            RemoveRadioItem(radio);
    found->m_parent = nullptr;
    found->SetParentNewUIScreen(nullptr);
    m_children.erase(it);
    ++ms_drawGeneration;
    AddLayoutStatus(1);
    return found;
}

void InterfaceElement::RemoveAllChildren()
{
    const std::vector<InterfaceElement*> copy = m_children;
    for (InterfaceElement* child : copy)
        RemoveChildR(child);
}

void InterfaceElement::DestroyAllChildren()
{
    std::vector<InterfaceElement*> copy;
    copy.swap(m_children);
    for (InterfaceElement* child : copy)
        delete child;
    AddLayoutStatus(4);
}

void InterfaceElement::SortChildren(bool (*less)(const InterfaceElement*, const InterfaceElement*))
{
    std::list<InterfaceElement*> copy(m_children.begin(), m_children.end());
    RemoveAllChildren();
    copy.sort([less](const InterfaceElement* a, const InterfaceElement* b) { return less(a, b); });
    for (InterfaceElement* child : copy)
        AddChildR(child);
}

bool InterfaceElement::CustomDataComp(const InterfaceElement* a, const InterfaceElement* b)
{
    return a->m_customData < b->m_customData;
}

bool InterfaceElement::CustomData2Comp(const InterfaceElement* a, const InterfaceElement* b)
{
    return a->m_customData2 < b->m_customData2;
}

void InterfaceElement::SetParentNewUIScreen(NewUIScreen* screen)
{
    m_screen = screen;
    for (InterfaceElement* child : m_children)
        child->SetParentNewUIScreen(screen);
}

InterfaceElement* InterfaceElement::FindNamedElement(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (strcasecmp(m_name.c_str(), name) == 0)
        return this;
    for (InterfaceElement* child : m_children)
        if (InterfaceElement* found = child->FindNamedElement(name))
            return found;
    return nullptr;
}

InterfaceElement* InterfaceElement::FindElement(unsigned long long id)
{
    if ((id >> 32) != 0)
        return nullptr;
    if (static_cast<uint32_t>(m_serial) == static_cast<uint32_t>(id))
        return this;
    for (InterfaceElement* child : m_children)
        if (InterfaceElement* found = child->FindElement(id))
            return found;
    return nullptr;
}

InterfaceElement* InterfaceElement::FindElementWithCustomData(unsigned int value)
{
    if (m_customData == static_cast<uint64_t>(value))
        return this;
    for (InterfaceElement* child : m_children)
        if (InterfaceElement* found = child->FindElementWithCustomData(value))
            return found;
    return nullptr;
}

InterfaceElement* InterfaceElement::FindElementWithCustomData2(unsigned int value)
{
    if (m_customData2 == value)
        return this;
    for (InterfaceElement* child : m_children)
        if (InterfaceElement* found = child->FindElementWithCustomData2(value))
            return found;
    return nullptr;
}

InterfaceElement* InterfaceElement::FindElementWithCustomData3(int value)
{
    if (m_customData3 == value)
        return this;
    for (InterfaceElement* child : m_children)
        if (InterfaceElement* found = child->FindElementWithCustomData3(value))
            return found;
    return nullptr;
}

void InterfaceElement::SetChildVisible(const char* name, bool visible)
{
    if (InterfaceElement* e = FindNamedElement(name))
        e->SetVisible(visible);
}

// Whether an element hidden when empty has something to show.
bool InterfaceElement::HasVisibleChildren() const
{
    for (const InterfaceElement* child : m_children) {
        if (!(child->m_visible || !child->m_ignored))
            continue;
        if (m_autoArrange != AT_Off && !(child->m_layout.flags & LF_CanArrange))
            continue;
        if (m_autoSize != ST_Off && !(child->m_layout.flags & LF_HasVolume))
            continue;
        if (child->GetVisible() || !child->m_ignored)
            return true;
    }
    return false;
}

void InterfaceElement::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    const bool before = GetVisible();
    m_visible = visible;
    const bool after = GetVisible();
    if (before == after)
        return;
    if (!after)
        Hide_DeepMouseExit(false, nullptr);
    if (m_ignored)
        AddLayoutStatus(1);
    Anchor_RefreshSources(false);
    if (after)
        AnimState_RecurseClear();
}

void InterfaceElement::AnimState_RecurseClear()
{
    AnimState_DoClear();
    for (InterfaceElement* child : m_children)
        child->AnimState_RecurseClear();
}

void InterfaceElement::SetIgnored(bool ignored)
{
    if (m_ignored == ignored)
        return;
    m_ignored = ignored;
    if (!GetVisible())
        AddLayoutStatus(1);
}

void InterfaceElement::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    OnEnable(enabled);
    m_enabled = enabled;
}

void InterfaceElement::Hide_DeepMouseExit(bool skipSelf, InterfaceElement* except)
{
    if (!skipSelf) {
        if (!m_mouseOver)
            return;
        HandleEvent(EV_MouseExit, EventInfo{});
    }
    for (InterfaceElement* child : m_children)
        if (child != except)
            child->Hide_DeepMouseExit(false, nullptr);
}

void InterfaceElement::SetGiveParentMouseInputRecursive(bool on)
{
    m_giveParentMouseInput = on;
    for (InterfaceElement* child : m_children)
        child->SetGiveParentMouseInputRecursive(on);
}

const char* InterfaceElement::GetScreenFile() const
{
    return m_screen != nullptr && !m_screen->GetFileName().empty() ? m_screen->GetFileName().c_str() : "(no screen)";
}

std::string InterfaceElement::GetCursorString() const
{
    if (!m_cursorType.empty())
        return m_cursorType;
    return m_parent != nullptr ? m_parent->GetCursorString() : std::string();
}

void InterfaceElement::SetContextMenu(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        m_contextMenuName.clear();
        m_contextMenu = nullptr;
        return;
    }
    m_contextMenuName = name;
    if (m_screen != nullptr)
        SetContextMenu(dynamic_cast<ContextMenu*>(m_screen->FindNamedElement(name)));
}

void InterfaceElement::SetContextMenu(ContextMenu* menu)
{
    if (menu == nullptr) {
        m_contextMenu = nullptr;
        m_contextMenuName.clear();
        return;
    }
    m_contextMenu = menu;
    if (m_contextMenuName != menu->GetName())
        m_contextMenuName = menu->GetName();
}

void InterfaceElement::SetBackgroundVideo(Video* video)
{
    delete m_backgroundVideo;
    m_backgroundVideo = video;
    ++ms_drawGeneration;
}

void InterfaceElement::RemoveRadioItem(RadioItem* item)
{
    if (item == nullptr)
        return;
    item->m_group = nullptr;
    m_radioItems.erase(std::remove(m_radioItems.begin(), m_radioItems.end(), item), m_radioItems.end());
}

void InterfaceElement::UnselectAllRadioItems()
{
    for (RadioItem* item : m_radioItems)
        item->SetSelected(false);
}

void InterfaceElement::OnKeyPressed(unsigned char key, const KeyModifier& modifier)
{
    if (m_parent != nullptr)
        m_parent->OnKeyPressed(key, modifier);
    else if (m_screen != nullptr)
        m_screen->OnKeyPressed(key, modifier);
}

void InterfaceElement::OnKeyReleased(unsigned char key, const KeyModifier& modifier)
{
    if (m_parent != nullptr)
        m_parent->OnKeyReleased(key, modifier);
    else if (m_screen != nullptr)
        m_screen->OnKeyReleased(key, modifier);
}

void InterfaceElement::OnKeyRepeat(unsigned char key, const KeyModifier& modifier)
{
    if (m_parent != nullptr)
        m_parent->OnKeyRepeat(key, modifier);
    else if (m_screen != nullptr)
        m_screen->OnKeyRepeat(key, modifier);
}

}  // namespace UI
