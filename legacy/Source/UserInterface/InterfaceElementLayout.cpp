// The legacy element's geometry: children joining and leaving (each change sizes the element anew,
// and a child that follows its parent's size takes it at once), moving, resizing within the limits
// and margins, the absolute position through the ancestors, the notifications between parent and
// children, and the automatic arrangement and sizing of children.
#include <algorithm>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RadioItem.h"

namespace UI {

// A null child is ignored. The parent pointer, list entry and screen are all set before the radio
// group is joined and the layout runs, because those steps work on a child that is already in
// place.
void InterfaceElement::AddChildR(InterfaceElement* child)
{
    if (child == nullptr)
        return;
    child->m_parent = this;
    m_children.push_back(child);
    child->SetParentNewUIScreen(m_screen);
    JoinRadioGroup(this, child);
    CalcAutoSize();
    // This comes after CalcAutoSize so that the child measures itself against the parent's new
    // size. ResizeInternal notifies the children only when the size really changed, so a child
    // joining a parent of unchanged size needs this call.
    if (child->m_resizeToParent)
        child->ParentResizeNotify();
}

// The child is looked up by serial, and null comes back when it is null or not in this list. A
// removed child is detached from parent, screen and radio group but not deleted; the caller gets
// it back.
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
    m_children.erase(it);
    found->m_parent = nullptr;
    found->SetParentNewUIScreen(nullptr);
    CalcAutoSize();
    return found;
}

void InterfaceElement::DestroyAllChildren()
{
    // The list is emptied before the first delete, so whatever walks m_children while the
    // destructors run finds no half-destroyed child. The deletes also show that the list owns its
    // elements.
    std::vector<InterfaceElement*> children;
    children.swap(m_children);
    for (InterfaceElement* child : children)
        delete child;
    m_radioItems.clear();
    CalcAutoSize();
}

// The walk starts at the parent, so p is in the same space as m_position. With a parent at (10,
// 20) with margins of 2 inside a grandparent at (100, 50) without margins, (5, 5) becomes (117,
// 77) before the screen is considered.
Vector_2i InterfaceElement::GetAbsoluteFromLocal(Vector_2i p) const
{
    bool underTopLevel = false;
    for (const InterfaceElement* a = m_parent; a != nullptr; a = a->m_parent) {
        p.x += a->m_position.x + a->m_marginWidth;
        p.y += a->m_position.y + a->m_marginHeight;
        if (a == NewUIScreenManager::ms_topLevelElement)
            underTopLevel = true;
    }
    // The screen's position is added once, at the end, and left out for the top level element and
    // everything below it.
    if (this != NewUIScreenManager::ms_topLevelElement && !underTopLevel && m_screen != nullptr) {
        p.x += m_screen->GetPosition().x;
        p.y += m_screen->GetPosition().y;
    }
    return p;
}

Rect_i InterfaceElement::GetAbsoluteDimensions() const
{
    const Vector_2i p = GetAbsolutePosition();
    return Rect_i{p.x, p.y, m_size.width, m_size.height};
}

void InterfaceElement::Move(int x, int y)
{
    // The early return also ends a recursion: CalcAutoSize moves children, each real move notifies
    // the parent, and the parent runs CalcAutoSize again until no position changes.
    if (m_position.x == x && m_position.y == y)
        return;
    m_position = Vector_2i{x, y};
    if (m_parent != nullptr)
        m_parent->ChildMoveNotify();
}

// An auto-sized element ignores outside requests; CalcAutoSize gets past this by calling
// ResizeInternal directly.
void InterfaceElement::Resize(int width, int height)
{
    if (m_autoSize)
        return;
    ResizeInternal(width, height);
}

void InterfaceElement::ResizeInternal(int w, int h)
{
    const int requestedW = w, requestedH = h;
    // The maximum is applied after the minimum and wins if they conflict: minimum 100 and maximum
    // 80 give 80.
    if (m_hasMinSize)
        w = std::max(w, m_minSize.width), h = std::max(h, m_minSize.height);
    if (m_hasMaxSize)
        w = std::min(w, m_maxSize.width), h = std::min(h, m_maxSize.height);
    // The margins come last and override even the maximum, so at least one pixel stays inside
    // them. With a margin of 10, a width of 15 becomes 21.
    if (w <= 2 * m_marginWidth)
        w = 2 * m_marginWidth + 1;
    if (h <= 2 * m_marginHeight)
        h = 2 * m_marginHeight + 1;
    // Stopping on an unchanged size keeps parent and child from notifying each other forever.
    if (w == m_size.width && h == m_size.height)
        return;
    const Size old = m_size;
    m_size = Size{w, h};
    OnResize(old.width, old.height);
    RunLuaString(m_handlers[HT_OnResize]);
    // A parent lays itself out again. An auto-sized element without a parent resizes its screen
    // instead, using the size requested before the limits and margins were applied.
    if (m_parent != nullptr) {
        m_parent->ChildResizeNotify();
    } else if (m_screen != nullptr && this != NewUIScreenManager::ms_topLevelElement && m_autoSize &&
               (requestedW != m_screen->GetSize().width || requestedH != m_screen->GetSize().height)) {
        m_screen->Resize(Size{requestedW, requestedH});
    }
    // A child may take itself out of the list while it follows the new size.
    const std::vector<InterfaceElement*> children = m_children;
    for (InterfaceElement* child : children)
        child->ParentResizeNotify();
}

void InterfaceElement::ChildMoveNotify() { CalcAutoSize(); }

void InterfaceElement::ChildResizeNotify() { CalcAutoSize(); }

// The child fills the parent from its own position to the far edges, margins included: a child at
// (20, 10) in a 200 by 100 parent becomes 180 by 90.
void InterfaceElement::ParentResizeNotify()
{
    if (m_parent != nullptr && m_resizeToParent)
        Resize(m_parent->m_size.width - m_position.x, m_parent->m_size.height - m_position.y);
}

// Arrangement runs first because the sizing reads the positions it sets. With spacing 5, width 100
// and children of 40x20, 40x30 and 40x10, the first two land at (5, 5) and (50, 5). The third
// would end at 135, so it wraps to (5, 40). Auto-size then asks for 95 by 55 plus twice the
// margins.
void InterfaceElement::CalcAutoSize()
{
    const int S = m_autoArrangeSpace;
    if (m_autoArrange && !m_children.empty()) {
        const int W = m_autoArrangeWidth;
        int x = S, y = S, rowHeight = S, end = S;
        for (InterfaceElement* child : m_children) {
            // While end still equals the spacing nothing has been placed, so a first child wider
            // than the limit stays on the first row.
            if (end != S && end + child->m_size.width > W) {
                y += rowHeight;
                x = S;
                rowHeight = S;
            } else {
                x = end;
            }
            child->Move(x, y);
            end = x + child->m_size.width + S;
            if (child->m_size.height > rowHeight)
                rowHeight = child->m_size.height + S;
        }
    }
    if (m_autoSize) {
        // Starting from 1 gives an element without children a size of one pixel plus its margins.
        int right = 1, bottom = 1;
        for (const InterfaceElement* child : m_children) {
            right = std::max(right, child->m_position.x + child->m_size.width + S);
            bottom = std::max(bottom, child->m_position.y + child->m_size.height + S);
        }
        ResizeInternal(right + 2 * m_marginWidth, bottom + 2 * m_marginHeight);
    }
}

void InterfaceElement::SetAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    CalcAutoSize();
}

// Switching arrangement off leaves the children where the last pass put them.
void InterfaceElement::SetAutoArrange(bool on)
{
    if (on == m_autoArrange)
        return;
    m_autoArrange = on;
    if (on)
        CalcAutoSize();
}

void InterfaceElement::SetAutoArrangeWidth(int width)
{
    if (width == m_autoArrangeWidth)
        return;
    m_autoArrangeWidth = width;
    if (m_autoArrange)
        CalcAutoSize();
}

}  // namespace UI
