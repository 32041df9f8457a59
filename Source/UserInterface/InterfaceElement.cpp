/*
 * Keeps the element tree consistent while it is built, searched, hidden and torn down. A parent
 * owns its children: adding links parent, screen and radio group, removing undoes those links and
 * hands the child back, and destruction deletes what is still attached. Most changes only set
 * layout status bits for later, while AddChildR lays out at once. The shared counter
 * ms_drawGeneration goes up when the tree or a background video changes.
 */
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

// Sized by HT_Count, so a handler type added without a string here still compiles and leaves a
// null entry at the end.
const char* const kHandlerKeys[HT_Count] = {
    "onMouseMoved", "onMouseClicked", "onMouseCtrlClicked", "onMouseShiftClicked", "onMouseEnter", "onMouseExit",
    "onMousePressed", "onMouseReleased", "onMouseDoubleClicked", "onMouseRightClicked", "onKeyPressed",
    "onKeyReleased", "onKeyRepeat", "onResize", "onUpdate", "onLoad", "onDraw", "UINavOnSelect", "UINavOnDeselect",
    "soundOnEnter", "soundOnExit", "soundOnClicked", "soundOnPressed", "soundOnReleased", "soundOnKeyDown",
    "soundOnKeyUp", "soundOnKeyRepeat"};

InterfaceElement::~InterfaceElement()
{
    ++ms_drawGeneration;
    for (InterfaceElement* child : m_children)
        delete child;
    m_children.clear();
    Anchor_ClearAll();
    m_anchorSpawns.clear();
    if (m_backgroundVideo != nullptr) {
        // With bgVideoHack set, the video object is left alive and only the pointer is dropped.
        bool hack = false;
        CmdLine::Get("bgVideoHack", hack);
        if (!hack)
            delete m_backgroundVideo;
        m_backgroundVideo = nullptr;
    }
    NewUIScreen::OnElementDestruction(this);
}

// Runs a layout call per child; to add several, use AddChildNoLayout, which only marks parent and
// child.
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
    JoinRadioGroup(this, child);
    child->AddLayoutStatus(1);
    AddLayoutStatus(4);
}

// The caller owns the returned element. Matching goes by serial, so the argument must still be a
// live object; null is returned when no direct child matches, as grandchildren are not searched.
InterfaceElement* InterfaceElement::RemoveChildR(InterfaceElement* child)
{
    if (child == nullptr)
        return nullptr;
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const InterfaceElement* c) { return c->m_serial == child->m_serial; });
    if (it == m_children.end())
        return nullptr;
    InterfaceElement* found = *it;
    LeaveRadioGroup(this, found);
    found->m_parent = nullptr;
    found->SetParentNewUIScreen(nullptr);
    m_children.erase(it);
    ++ms_drawGeneration;
    AddLayoutStatus(1);
    return found;
}

void InterfaceElement::DestroyAllChildren()
{
    std::vector<InterfaceElement*> copy;
    // The swap leaves m_children empty before the first destructor runs, so nothing called from
    // there can walk half-deleted siblings. Each destructor bumps ms_drawGeneration itself.
    copy.swap(m_children);
    for (InterfaceElement* child : copy)
        delete child;
    AddLayoutStatus(4);
}

InterfaceElement* InterfaceElement::FindElementWithCustomData(unsigned int value)
{
    // Compared at 64 bits: a stored 0x100000001 does not match 1. The element itself is tested
    // first, then its children depth-first.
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

// Whether an element hidden when empty has something to show.
bool InterfaceElement::HasVisibleChildren() const
{
    for (const InterfaceElement* child : m_children) {
        // A hidden child that is not ignored still counts: m_visible false with m_ignored false
        // passes here and at the last test. A hidden, ignored one is skipped.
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
    // GetVisible, not the flag, decides: if the flag flips without changing its result, no mouse
    // exit, layout or animation reset follows.
    const bool before = GetVisible();
    m_visible = visible;
    const bool after = GetVisible();
    if (before == after)
        return;
    if (!after)
        Hide_DeepMouseExit(false, nullptr);
    // Only an ignored element affects layout by being hidden or shown, hence the mirrored test in
    // SetIgnored.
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

void InterfaceElement::Hide_DeepMouseExit(bool skipSelf, InterfaceElement* except)
{
    if (!skipSelf) {
        // An element without the mouse ends the descent, so its children get no exit event either.
        // The exception applies to direct children only, since the recursion passes null.
        if (!m_mouseOver)
            return;
        HandleEvent(EV_MouseExit, EventInfo{});
    }
    for (InterfaceElement* child : m_children)
        if (child != except)
            child->Hide_DeepMouseExit(false, nullptr);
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
    // Without a screen just the name is stored. With one, a failed lookup or cast passes null on,
    // which clears the name again.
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
    // The element takes ownership of the new video; null just removes the current one.
    delete m_backgroundVideo;
    m_backgroundVideo = video;
    ++ms_drawGeneration;
}

}  // namespace UI
