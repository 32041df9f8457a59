// Events meeting an element (sound, virtual handler, signal, Lua text, in that order), hit
// testing, synthetic clicks, navigation between elements and help tips.
#include "Source/Mathlib/vector2.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UISoundManager.h"

namespace UI {

namespace {

// Without an input object every key reads as up.
bool KeyDown(int id)
{
    CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(id).down;
}

}  // namespace

// The slot holds a sound name rather than Lua text; an empty one stays silent.
void InterfaceElement::PlayEventSound(HandlerText which) const
{
    if (!m_handlers[which].empty())
        UISoundManager::Instance()->PlaySoundA(m_handlers[which].c_str());
}

// Returns whether the event was consumed. With input given to the parent, moves and wheel turns
// return false before anything runs, while presses, releases and clicks run this element's
// handlers first and then return false.
bool InterfaceElement::HandleEvent(EventType event, const EventInfo& info)
{
    const bool passOn = m_giveParentMouseInput && !m_denyParentMouseInput;
    const bool consumed = !passOn;
    const Vector_2i point{info.x, info.y};
    const MouseButton button{info.buttons, info.wheelKey};
    const KeyModifier modifier{info.modifier};
    // Release, click and double-click signals get only the low three button bits, so 17 arrives as
    // 1. The press, move, enter and exit signals get the full value.
    const unsigned int masked = info.buttons & 7;
    // Shift and control lists replace the plain one only when they have handlers.
    auto pick = [&](MouseSignal plain, MouseSignal shift, MouseSignal ctrl) -> UIMouseSignal& {
        if (info.modifier == KM_Shift && !m_mouseSignals[shift].empty())
            return m_mouseSignals[shift];
        if (info.modifier == KM_Ctrl && !m_mouseSignals[ctrl].empty())
            return m_mouseSignals[ctrl];
        // The modifier must equal KM_Shift or KM_Ctrl exactly; anything else lands here.
        return m_mouseSignals[plain];
    };
    switch (event) {
    case EV_MouseMoved:
        if (passOn)
            return false;
        OnMouseMoved(point, button);
        m_mouseSignals[MS_Moved].Fire(this, info.x, info.y, info.buttons);
        RunLuaString(m_handlers[HT_OnMouseMoved]);
        return true;
    case EV_MouseReleasedSecond:
    case EV_MouseReleased:
        // The "second" events of a quick repeat are swallowed when double clicks are allowed,
        // since EV_MouseDoubleClicked then does the work. Otherwise they act as ordinary releases,
        // and the same holds for presses and clicks below.
        if (event == EV_MouseReleasedSecond && m_allowDoubleClicks)
            return consumed;
        PlayEventSound(HT_SoundOnReleased);
        OnMouseReleased(point, button);
        pick(MS_Released, MS_ShiftReleased, MS_CtrlReleased).Fire(this, info.x, info.y, masked);
        RunLuaString(m_handlers[HT_OnMouseReleased]);
        return consumed;
    case EV_MousePressedSecond:
    case EV_MousePressed:
        if (event == EV_MousePressedSecond && m_allowDoubleClicks)
            return consumed;
        PlayEventSound(HT_SoundOnPressed);
        OnMousePressed(point, button);
        m_mouseSignals[MS_Pressed].Fire(this, info.x, info.y, info.buttons);
        RunLuaString(m_handlers[HT_OnMousePressed]);
        return consumed;
    case EV_MouseClickedSecond:
    case EV_MouseClicked: {
        if (event == EV_MouseClickedSecond && m_allowDoubleClicks)
            return consumed;
        PlayEventSound(HT_SoundOnClicked);
        OnMouseClicked(point, button);
        pick(MS_Clicked, MS_ShiftClicked, MS_CtrlClicked).Fire(this, info.x, info.y, masked);
        // Unlike the signal choice above, this has no fallback: a control click with an empty
        // control text runs nothing, even when the plain text is set.
        auto byModifier = [&]() -> const std::string& {
            if (info.modifier == KM_Ctrl)
                return m_handlers[HT_OnMouseCtrlClicked];
            if (info.modifier == KM_Shift)
                return m_handlers[HT_OnMouseShiftClicked];
            return m_handlers[HT_OnMouseClicked];
        };
        // True when bit 16 is set and bit 8 is not: 16 and 17 pass, 24 does not. Such a click
        // prefers the right-click text, falls back to the text for the modifier, and then opens
        // the context menu if one is set or named.
        if ((info.buttons & 24) == 16) {
            RunLuaString(!m_handlers[HT_OnMouseRightClicked].empty() ? m_handlers[HT_OnMouseRightClicked] : byModifier());
            if (m_contextMenu != nullptr || !m_contextMenuName.empty()) {
                ContextMenuEventArgs args;
                args.source = this;
                args.x = info.x, args.y = info.y;
                args.makeTopLevel = true;
                ShowContextMenu(&args);
            }
        } else {
            RunLuaString(byModifier());
        }
        return consumed;
    }
    case EV_MouseDoubleClicked:
        // Counterpart of the swallowed second events: without m_allowDoubleClicks the second click
        // has already run as a plain one, so nothing happens here.
        if (!m_allowDoubleClicks)
            return consumed;
        OnMouseDoubleClicked(point, button);
        pick(MS_DoubleClicked, MS_ShiftDoubleClicked, MS_CtrlDoubleClicked).Fire(this, info.x, info.y, masked);
        RunLuaString(m_handlers[HT_OnMouseDoubleClicked]);
        return consumed;
    case EV_MouseEnter:
        // m_mouseOver makes enter and exit alternate, so a repeated enter plays no second sound.
        // The base OnMouseEnter and OnMouseExit set the flag; an override must call them or keep
        // it itself.
        if (m_mouseOver)
            return false;
        PlayEventSound(HT_SoundOnEnter);
        OnMouseEnter(point, button);
        m_mouseSignals[MS_Enter].Fire(this, info.x, info.y, info.buttons);
        RunLuaString(m_handlers[HT_OnMouseEnter]);
        return true;
    case EV_MouseExit:
        if (!m_mouseOver)
            return false;
        PlayEventSound(HT_SoundOnExit);
        OnMouseExit(point, button);
        m_mouseSignals[MS_Exit].Fire(this, info.x, info.y, info.buttons);
        RunLuaString(m_handlers[HT_OnMouseExit]);
        return true;
    case EV_WheelDown:
    case EV_WheelUp: {
        if (passOn)
            return false;
        const bool handled = event == EV_WheelDown ? OnMouseWheelDown() : OnMouseWheelUp();
        // m_blockMouseWheel reports the wheel as consumed even when the element did nothing with
        // it.
        return handled || m_blockMouseWheel;
    }
    case EV_KeyPressed:
    case EV_KeyReleased:
    case EV_KeyRepeat: {
        const unsigned char key = static_cast<unsigned char>(info.key & 0xFF);
        // Indexes the sounds, texts and key signals alike, so the three key events must stay
        // consecutive and in the order pressed, released, repeated, as in KeySignal.
        const int index = event - EV_KeyPressed;
        const HandlerText sounds[3] = {HT_SoundOnKeyDown, HT_SoundOnKeyUp, HT_SoundOnKeyRepeat};
        const HandlerText texts[3] = {HT_OnKeyPressed, HT_OnKeyReleased, HT_OnKeyRepeat};
        PlayEventSound(sounds[index]);
        if (event == EV_KeyPressed)
            OnKeyPressed(key, modifier);
        else if (event == EV_KeyReleased)
            OnKeyReleased(key, modifier);
        else
            OnKeyRepeat(key, modifier);
        m_keySignals[index].Fire(this, static_cast<int>(key), static_cast<int>(info.modifier));
        RunLuaString(m_handlers[texts[index]]);
        return true;
    }
    case EV_Update:
        OnUpdate(info.elapsed);
        RunLuaString(m_handlers[HT_OnUpdate]);
        // An update is never reported as consumed.
        return false;
    case EV_FocusGained:
        OnFocus(true);
        m_plainSignals[PS_FocusGained].Fire(this);
        return true;
    case EV_FocusLost:
        OnFocus(false);
        m_plainSignals[PS_FocusLost].Fire(this);
        return true;
    // Navigation borrows the mouse sounds: select plays the enter sound, deselect and cancel the
    // exit sound, accept the click sound. m_selected is not touched here; Select and Deselect set
    // it.
    case EV_NavSelect:
        PlayEventSound(HT_SoundOnEnter);
        OnUINavSelect();
        m_plainSignals[PS_NavSelect].Fire(this);
        RunLuaString(m_handlers[HT_UINavOnSelect]);
        return true;
    case EV_NavDeselect:
        PlayEventSound(HT_SoundOnExit);
        OnUINavDeselect();
        m_plainSignals[PS_NavDeselect].Fire(this);
        RunLuaString(m_handlers[HT_UINavOnDeselect]);
        return true;
    case EV_NavAccept:
        PlayEventSound(HT_SoundOnClicked);
        m_plainSignals[PS_NavAccept].Fire(this);
        return true;
    case EV_NavCancel:
        PlayEventSound(HT_SoundOnExit);
        m_plainSignals[PS_NavCancel].Fire(this);
        return true;
    }
    return false;
}

// Both borders are excluded: a frame at x 10 with width 100 is hit from 11 to 109. The layout is
// flushed first so a pending move counts.
bool InterfaceElement::HitTestSelf(const Vector_2i& p)
{
    FlushLayout();
    const Rect_i& f = m_layout.frameRect;
    return f.x < p.x && p.x < f.x + f.width && f.y < p.y && p.y < f.y + f.height;
}

// Finds the topmost element under the point. The frame is tested before the children, so a child's
// part outside its parent's frame cannot be hit.
InterfaceElement* InterfaceElement::DoHitTest(const Vector_2i& point, bool includeDisabled)
{
    if (!GetVisible())
        return nullptr;
    FlushLayout();
    const Rect_i& f = m_layout.frameRect;
    if (!(f.x < point.x && point.x < f.x + f.width && f.y < point.y && point.y < f.y + f.height))
        return nullptr;
    // Children are kept in drawing order, so walking backwards finds the one drawn last, on top,
    // first.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (InterfaceElement* r = (*it)->DoHitTest(point, includeDisabled)) {
            // A hit on or through a disabled element moves up one level at a time. For an enabled
            // button in a disabled group in an enabled panel, the group returns itself and the
            // panel then returns itself.
            if (!includeDisabled && (!r->m_enabled || !m_enabled))
                return this;
            return r;
        }
    }
    // With no child hit, an element that is not event opaque returns null, which lets the caller
    // try the siblings drawn below it.
    return m_eventOpaque && HitTestSelf(point) ? this : nullptr;
}

// Sends the sequence of a real click straight to this element, with no hit test, enabled check or
// passing on to the parent. Only the result of the click itself is returned.
bool InterfaceElement::Click(const Vector_2i& point, const MouseButton& button)
{
    EventInfo info;
    info.x = point.x, info.y = point.y;
    info.buttons = button.buttons;
    info.wheelKey = button.wheelKey;
    HandleEvent(EV_MousePressed, info);
    HandleEvent(EV_MouseReleased, info);
    return HandleEvent(EV_MouseClicked, info);
}

// Press, release, click, double click and a final release, whose result is returned. The
// double-click step runs handlers only if m_allowDoubleClicks is set.
bool InterfaceElement::DoubleClick(const Vector_2i& point, const MouseButton& button)
{
    EventInfo info;
    info.x = point.x, info.y = point.y;
    info.buttons = button.buttons;
    info.wheelKey = button.wheelKey;
    HandleEvent(EV_MousePressed, info);
    HandleEvent(EV_MouseReleased, info);
    HandleEvent(EV_MouseClicked, info);
    HandleEvent(EV_MouseDoubleClicked, info);
    return HandleEvent(EV_MouseReleased, info);
}

// A menu known only by name is looked up on first use; once m_contextMenu is set, later calls go
// straight to it. Returns false when there is no menu to show.
bool InterfaceElement::ShowContextMenu(ContextMenuEventArgs* args)
{
    if (m_contextMenu == nullptr) {
        if (m_contextMenuName.empty())
            return false;
        SetContextMenu(m_contextMenuName.c_str());
        if (m_contextMenu == nullptr)
            return false;
    }
    return m_contextMenu->Show(args);
}

// Looks at this element's own state only; a hidden or disabled ancestor does not count.
bool InterfaceElement::IsSelectable() const { return m_navSelectable && GetVisible() && m_enabled; }

void InterfaceElement::Select()
{
    if (!IsSelectable())
        return;
    m_selected = true;
    RunLuaString(m_handlers[HT_UINavOnSelect]);
}

// Tests m_selected rather than IsSelectable, so an element hidden or disabled while selected can
// still be deselected.
void InterfaceElement::Deselect()
{
    if (!m_selected)
        return;
    m_selected = false;
    RunLuaString(m_handlers[HT_UINavOnDeselect]);
}

// Tries the name set for the direction, then the siblings, then the parent's own next selection.
// The result is selectable or null.
InterfaceElement* InterfaceElement::UINavGetNextSelection(UNavSelectionDirection direction)
{
    // Maps a direction value to its slot in m_navNames, so it depends on the order of
    // UNavSelectionDirection. Value 1 has no named slot and goes directly to the sibling search.
    static const int kNameOf[6] = {0, -1, 1, 2, 3, 4};
    const int nameIndex = direction >= 0 && direction < 6 ? kNameOf[direction] : -1;
    if (nameIndex >= 0 && !m_navNames[nameIndex].empty() && m_screen != nullptr) {
        if (InterfaceElement* named = m_screen->FindNamedElement(m_navNames[nameIndex].c_str())) {
            if (named->IsSelectable())
                return named;
            // A named element that cannot be selected is passed over by continuing from it in the
            // same direction. One that names itself ends the search, which would otherwise recurse
            // forever.
            return named == this ? nullptr : named->UINavGetNextSelection(direction);
        }
    }
    InterfaceElement* n = UINavGetNextSelection_Sibling(direction);
    if (n == nullptr) {
        // The search climbs only through a selectable parent; a plain container that is not
        // selectable keeps navigation inside itself.
        if (m_parent == nullptr || !m_parent->IsSelectable())
            return nullptr;
        n = m_parent->UINavGetNextSelection(direction);
        if (n == nullptr)
            return nullptr;
    }
    // The base sibling search yields only selectable elements; the recursion serves an override
    // that returns another kind.
    return n->IsSelectable() ? n : n->UINavGetNextSelection(direction);
}

// The parent's arrangement decides which arrows mean previous and next: up and down for flow and
// vertical, left and right for horizontal. Other arrows return null, and the caller then tries the
// parent.
InterfaceElement* InterfaceElement::UINavGetNextSelection_Sibling(UNavSelectionDirection direction)
{
    if (m_parent == nullptr)
        return nullptr;
    const int arrange = m_parent->m_autoArrange;
    if (arrange == AT_Flow || arrange == AT_Vertical) {
        if (direction == NAV_Up)
            direction = NAV_Previous;
        else if (direction == NAV_Down)
            direction = NAV_Next;
    } else if (arrange == AT_Horizontal) {
        if (direction == NAV_Left)
            direction = NAV_Previous;
        else if (direction == NAV_Right)
            direction = NAV_Next;
    }
    const std::vector<InterfaceElement*>& siblings = m_parent->m_children;
    const int count = static_cast<int>(siblings.size());
    int self = 0;
    while (self < count && siblings[self] != this)
        ++self;
    if (direction == NAV_Next) {
        for (int i = self + 1; i < count; ++i)
            if (siblings[i]->IsSelectable())
                return siblings[i];
        // Wraps only when starting from the very last child. The scan includes the element itself,
        // so a sole selectable child can be its own next selection. Previous mirrors this from the
        // first child.
        if (self == count - 1 && m_parent->m_navLoopChildren)
            for (int i = 0; i < count; ++i)
                if (siblings[i]->IsSelectable())
                    return siblings[i];
        return nullptr;
    }
    if (direction == NAV_Previous) {
        for (int i = self - 1; i >= 0; --i)
            if (siblings[i]->IsSelectable())
                return siblings[i];
        if (self == 0 && m_parent->m_navLoopChildren)
            for (int i = count - 1; i >= 0; --i)
                if (siblings[i]->IsSelectable())
                    return siblings[i];
        return nullptr;
    }
    return nullptr;
}

// The result tells whether the tip is anchored, not whether there is one: callers must check the
// text for that. With no base tip the text is cleared, the variants are ignored, and position and
// pivot stay untouched.
bool InterfaceElement::BuildHelpInfo(std::wstring& text, vector2* position, vector2* pivot)
{
    if (m_helpTips[0].empty()) {
        text.clear();
        return false;
    }
    int32_t hotKey = m_hotKeyIds[0];
    const std::wstring* variant = nullptr;
    // The first held key wins, in the order alt, shift, control. An empty variant falls back to
    // the base tip below but keeps the variant's hot key.
    if (KeyDown(18))
        variant = &m_helpTips[1], hotKey = m_hotKeyIds[1];
    else if (KeyDown(16))
        variant = &m_helpTips[2], hotKey = m_hotKeyIds[2];
    else if (KeyDown(17))
        variant = &m_helpTips[3], hotKey = m_hotKeyIds[3];
    text = variant != nullptr && !variant->empty() ? *variant : m_helpTips[0];
    if (!m_helpTips[4].empty()) {
        // The disabled tip replaces any variant when this element or any ancestor is disabled.
        for (const InterfaceElement* e = this; e != nullptr; e = e->m_parent) {
            if (!e->m_enabled) {
                text = m_helpTips[4];
                break;
            }
        }
    }
    if (ms_keybinder != nullptr) {
        // One character more than the size given to the binder, and zeroed, so the text stays
        // terminated even if all 510 are filled.
        wchar_t buffer[510 + 1] = {};
        // A variant without a hot key of its own, id 0, uses the base one.
        ms_keybinder(static_cast<uint32_t>(hotKey != 0 ? hotKey : m_hotKeyIds[0]), text.c_str(), buffer, 510);
        text = buffer;
    }
    // Position is a fraction of the frame: with x 100, width 200 and the default 0.5, 1.0 the tip
    // sits at x 200 on the bottom edge. No flush is made, so this is the frame of the last layout.
    const Rect_i& f = m_layout.frameRect;
    if (position != nullptr)
        *position = vector2(static_cast<float>(f.x) + static_cast<float>(f.width) * m_helpTipPos[0],
                            static_cast<float>(f.y) + static_cast<float>(f.height) * m_helpTipPos[1]);
    if (pivot != nullptr)
        *pivot = vector2(m_helpTipPivot[0], m_helpTipPivot[1]);
    return m_helpTipAnchored;
}

}  // namespace UI
