// The element's members both editions share: copy assignment (the settings, then a clone of each
// child in order), lookups by name and by id, sorting the children, the custom-data orders, the
// screen of a subtree, showing a descendant, enabling, radio items and the key hooks that pass a
// key on to the parent or the screen.
#include "Source/UserInterface/InterfaceElement.h"

#include <algorithm>
#include <list>
#include <strings.h>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The new element has its own serial and no parent; the caller must attach it or delete it.
InterfaceElement* InterfaceElement::clone() const { return new InterfaceElement(*this); }

// Existing children are kept: the clones are appended after them. A caller that wants an exact
// match has to empty this element first.
InterfaceElement& InterfaceElement::operator=(const InterfaceElement& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    for (InterfaceElement* child : other.m_children)
        AddChildR(child->clone());
    return *this;
}

void InterfaceElement::RemoveAllChildren()
{
    // Works on a copy because RemoveChildR changes m_children during the loop. The children are
    // detached, not deleted, which SortChildren relies on to add them again.
    const std::vector<InterfaceElement*> copy = m_children;
    for (InterfaceElement* child : copy)
        RemoveChildR(child);
}

void InterfaceElement::SortChildren(bool (*less)(const InterfaceElement*, const InterfaceElement*))
{
    // A std::list sort is stable, so children that compare equal keep their present order. The
    // pointers are saved before RemoveAllChildren empties the element.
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

// Searches depth first, starting with this element, and ignores case. With duplicate names the
// first one in child order wins, and a match in an early child's subtree comes before a later
// sibling.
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

// Serials are compared as 32 bits. Without the test of the upper half, id 0x100000005 would be cut
// down to 5 and find an unrelated element.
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

// The search includes this element, so its own name hides or shows the element itself. An unknown
// name does nothing.
void InterfaceElement::SetChildVisible(const char* name, bool visible)
{
    if (InterfaceElement* e = FindNamedElement(name))
        e->SetVisible(visible);
}

// OnEnable sees the old value in m_enabled and is not called when nothing changes.
void InterfaceElement::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    OnEnable(enabled);
    m_enabled = enabled;
}

void InterfaceElement::SetGiveParentMouseInputRecursive(bool on)
{
    m_giveParentMouseInput = on;
    for (InterfaceElement* child : m_children)
        child->SetGiveParentMouseInputRecursive(on);
}

// Clears the back pointer and takes out each occurrence of the item; the item itself is not
// deleted.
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

// The parent comes first, so a key climbs to the root before m_screen is used, unless an override
// on the way keeps it. With neither parent nor screen the key is dropped. The release and repeat
// hooks below take the same path.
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
