// The screen manager's input side: the mouse tracked over the interface each frame (enter, exit
// and move events, the cursor an element asks for, help tips after the mouse has rested), and the
// button, wheel and key events the region tree delivers, offered to the element under the mouse
// and its ancestors, with clicks and double clicks made from presses and releases.
#include <algorithm>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

ScreenHooks g_screenHooks;

namespace {

// Kept from frame to frame for the whole run.
Vector_2i s_lastMousePos;
// Counted in seconds. HandleInput sets it to exactly 0 when the mouse moves or the cursor is
// inactive, and later compares it with 0 to decide whether to send EV_MouseMoved, so the reset
// must stay an exact zero.
float s_timeMouseHasBeenStill = 0.0f;
// The element whose tip is up, or null when none is. It is a borrowed pointer kept between frames,
// which is why ForgetTipElement has to run when an element is destroyed.
InterfaceElement* s_lastTipOver = nullptr;

// Resting this long over an element shows its help tip.
constexpr float kHelpTipDelay = 0.35f;

bool IsRelease(EventType type) { return type == EV_MouseReleased || type == EV_MouseReleasedSecond; }

void ClearInfoString()
{
    if (g_pCursor != nullptr)
        g_pCursor->SetInfoString(nullptr, nullptr, nullptr);
}

}  // namespace

// Stop calls this because the values are file statics: without it a manager started again would
// carry over the old rest time and tip element.
void NewUIScreenManager::ResetHelpTip()
{
    s_lastMousePos = Vector_2i{};
    s_timeMouseHasBeenStill = 0.0f;
    s_lastTipOver = nullptr;
}

// Only the address is compared, so this may be called while the element is being destroyed.
void NewUIScreenManager::ForgetTipElement(InterfaceElement* element)
{
    if (s_lastTipOver == element)
        s_lastTipOver = nullptr;
}

// A screen without a region takes no mouse input, however its elements lie. A region that is
// disabled or waiting for deletion counts the same as none.
bool NewUIScreenManager::CanBeHit(NewUIScreen* screen) const
{
    region* r = screen->Region();
    return r != nullptr && screen->Root()->GetEnabled() && (r->flags & (RF_Disabled | RF_DeletePending)) == 0;
}

// An empty name only drops the claim and leaves the cursor object untouched. HandleInput drops it
// at the start of each frame, so an element keeps its cursor only while it is hit again.
void NewUIScreenManager::ClaimCursor(const std::string& name)
{
    m_customCursorSet = !name.empty();
    m_customCursorName = name;
    if (m_customCursorSet && g_pCursor != nullptr)
        g_pCursor->setCustomName(name.c_str());
}

// Settles the mouse position and the held keys first, then the pop-up, then the element hit. Exit
// handling, enter and move events and the help tip all follow from that one hit.
void NewUIScreenManager::HandleInput(float seconds)
{
    m_mouseOverUI = false;
    ClaimCursor(std::string());
    CoreInput* input = CoreInput::i();
    const bool cursorActive = input != nullptr && input->CursorIsActive();
    const vector2 frame = Cursor::getFramePos();
    // The frame position runs from 0 to 1 with y measured from the bottom, while elements are
    // tested in pixels from the top. In a 1920 by 1080 window, (0.25, 0.75) becomes x = 480 and y
    // = 1080 * 0.25 = 270.
    const Vector_2i position{static_cast<int32_t>(static_cast<float>(m_windowW) * frame.x),
                             static_cast<int32_t>(static_cast<float>(m_windowH) * (1.0f - frame.y))};
    // An inactive cursor counts as movement, so the rest time cannot build up towards a tip while
    // the cursor is off.
    if (position == s_lastMousePos && cursorActive) {
        s_timeMouseHasBeenStill += seconds;
    } else {
        ClearInfoString();
        s_timeMouseHasBeenStill = 0.0f;
    }
    s_lastMousePos = position;

    EventInfo info;
    info.x = position.x, info.y = position.y;
    auto down = [input](int key) { return input != nullptr && input->KeyStateGet(key).down; };
    if (down(16))
        info.modifier |= KM_Shift;
    if (down(18))
        info.modifier |= KM_Alt;
    if (down(17))
        info.modifier |= KM_Ctrl;
    if (down(1))
        info.buttons |= MB_LeftDown;
    if (down(2))
        info.buttons |= MB_RightDown;
    if (down(4))
        info.buttons |= MB_MiddleDown;
    if (down(3))
        info.wheelKey |= 3;
    if (down(5))
        info.wheelKey |= 5;

    InterfaceElement* hit = nullptr;
    bool popupClosed = false;
    if (ms_topLevelElement != nullptr && ms_topLevelElement->DoHitTest(position, false) == nullptr && down(1)) {
        // A left press outside the pop-up closes it before the press itself is routed.
        ContextMenu* focused = ContextMenu::ms_focusedContextMenu;
        NewDropDownListBox* dropDown = NewDropDownListBox::ms_focusedDropDownListBox;
        if (dropDown != nullptr && dropDown->ListBox() == ms_topLevelElement) {
            // The drop-down closes as by its own hand: its hide handlers and sound, its list
            // folded back into the box.
            dropDown->HideDropDownListBox();
        } else if (focused != nullptr && focused == ms_topLevelElement) {
            focused->Hide(true);
            ms_topLevelElement = nullptr;
        } else if (focused != nullptr) {
            // The top-level element is something other than the focused menu, so only that element
            // goes and the menu becomes the top-level element again.
            ms_topLevelElement = focused;
        } else {
            ms_topLevelElement = nullptr;
        }
        ms_topLevelElemOfs = Vector_2i{};
        m_pressedElement = nullptr;
        // With this set, both lookups below are skipped and the hit stays null, so for the rest of
        // this frame the mouse counts as over nothing.
        popupClosed = true;
    }
    // A locked element keeps the mouse even when the position lies outside it or the cursor is
    // inactive. The lock holder itself then stands in as the hit.
    if (!popupClosed && ms_mouseInputLock != nullptr) {
        m_mouseOverUI = true;
        hit = ms_mouseInputLock->DoHitTest(position, false);
        if (hit == nullptr)
            hit = ms_mouseInputLock;
    }
    if (!popupClosed && cursorActive && hit == nullptr) {
        if (ms_topLevelElement != nullptr)
            hit = ms_topLevelElement->DoHitTest(position, false);
        // The list is walked from its back because the last active screen is drawn last and lies
        // on top. The first hit ends the search, and m_currentScreen names the screen under test
        // only during the walk.
        for (auto it = m_activeScreens.rbegin(); hit == nullptr && it != m_activeScreens.rend(); ++it) {
            m_currentScreen = *it;
            if (CanBeHit(*it))
                hit = (*it)->Root()->DoHitTest(position, false);
        }
        m_currentScreen = nullptr;
    }

    NewUIScreen* hitScreen = nullptr;
    if (hit != nullptr) {
        m_mouseOverUI = true;
        hit->Hide_DeepMouseExit(true, nullptr);
        const std::string cursor = hit->GetCursorString();
        if (!cursor.empty() && cursor != "None")
            ClaimCursor(cursor);
        hitScreen = hit->GetScreen();
    }
    // A copy is walked so that a handler changing m_activeScreens cannot invalidate the iterators.
    const std::vector<NewUIScreen*> active = m_activeScreens;
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if (*it != hitScreen && CanBeHit(*it))
            (*it)->Root()->Hide_DeepMouseExit(false, nullptr);
    if (hit != nullptr) {
        // Each ancestor is told which child leads to the hit, so the branch under the mouse can be
        // told apart from its siblings.
        for (InterfaceElement *child = hit, *e = hit->GetParent(); e != nullptr; child = e, e = e->GetParent())
            e->Hide_DeepMouseExit(true, child);
        // The whole enabled chain gets EV_MouseEnter on every frame it is under the mouse, not
        // just the first. A disabled element is passed over, but its parents are still served.
        for (InterfaceElement* e = hit; e != nullptr; e = e->GetParent()) {
            if (!e->GetEnabled())
                continue;
            e->HandleEvent(EV_MouseEnter, info);
            if (s_timeMouseHasBeenStill == 0.0f)
                e->HandleEvent(EV_MouseMoved, info);
        }
    }

    // Help tips.
    bool mayShow = false, showing = false;
    if (m_mouseOverUI) {
        // With frames of 0.016 s, the 22nd still frame (0.352 s) is the first to reach the delay.
        // A tip already up does not need the delay again, so it survives movement within the same
        // element.
        mayShow = s_timeMouseHasBeenStill >= kHelpTipDelay;
        showing = s_lastTipOver != nullptr;
    } else {
        s_lastTipOver = nullptr;
    }
    if (!mayShow && !showing) {
        ClearInfoString();
        return;
    }
    // Disabled elements keep their tips: the walk starts at the element itself, not its enabled
    // ancestor.
    InterfaceElement* source = hit != nullptr ? hit->DoHitTest(position, true) : nullptr;
    InterfaceElement* tipElement = nullptr;
    std::wstring text;
    vector2 tipPosition, tipPivot;
    bool anchored = false;
    // The nearest element with a non-empty text wins, so a child without help shows its parent's.
    for (InterfaceElement* e = source; e != nullptr; e = e->GetParent()) {
        std::wstring candidate;
        vector2 p, q;
        const bool a = e->BuildHelpInfo(candidate, &p, &q);
        if (!candidate.empty()) {
            tipElement = e, text = candidate, tipPosition = p, tipPivot = q, anchored = a;
            break;
        }
    }
    if (tipElement == nullptr) {
        s_lastTipOver = nullptr;
    } else if (mayShow && s_lastTipOver == nullptr) {
        // Changing elements takes two steps: the branch below first drops the old tip, and a later
        // frame with the mouse at rest takes up the new one here.
        s_lastTipOver = tipElement;
    } else if (s_lastTipOver != tipElement) {
        s_lastTipOver = nullptr;
    }
    if (s_lastTipOver != nullptr && s_lastTipOver == tipElement) {
        if (g_pCursor != nullptr) {
            const float anchor[2] = {tipPosition.x, tipPosition.y};
            const float alignment[2] = {tipPivot.x, tipPivot.y};
            // The anchor and alignment are handed over only when BuildHelpInfo reported a position
            // of its own; otherwise both are null.
            g_pCursor->SetInfoString(text.c_str(), anchored ? anchor : nullptr, anchored ? alignment : nullptr);
        }
    } else {
        ClearInfoString();
    }
}

bool NewUIScreenManager::BubbleEventWorker(EventType type, const EventInfo& info, InterfaceElement* element,
                                           InterfaceElement* hitElement)
{
    // True means this element handled the event and the walk must stop. A disabled or non-opaque
    // element refuses before its handler is asked.
    if (!element->GetEnabled() || !element->m_eventOpaque || !element->HandleEvent(type, info))
        return false;
    int followUp = -1;
    if (type == EV_MousePressed || type == EV_MousePressedSecond) {
        // The element that handled the press is remembered, not the one hit, since a release makes
        // a click only when the same element handles it too.
        m_pressedElement = element;
        if (type == EV_MousePressedSecond)
            followUp = EV_MouseDoubleClicked;
    } else if (element == m_pressedElement) {
        if (type == EV_MouseReleased)
            followUp = EV_MouseClicked;
        else if (type == EV_MouseReleasedSecond)
            followUp = EV_MouseClickedSecond;
    }
    if (followUp < 0)
        return true;
    // An element destroyed by its own handler takes no further part: the walk checks that each
    // element still stands before asking its parent.
    const uint64_t generation = m_destroyedElements;
    // The follow-up starts again at the element hit and climbs no further than the one that
    // handled the release or press. If a panel handled a release over its label, the label is
    // offered the click first and then the panel.
    for (InterfaceElement* e = hitElement; e != nullptr;) {
        const bool handled = e->HandleEvent(static_cast<EventType>(followUp), info);
        if (handled || e == element || m_destroyedElements != generation)
            break;
        e = e->GetParent();
    }
    return true;
}

// Offers the event from the element hit up to and including the last one given; a null last means
// up to the root. Destruction of any element, even one outside the chain, ends the walk, because
// only a count is compared.
bool NewUIScreenManager::WalkUp(EventType type, const EventInfo& info, InterfaceElement* hit, InterfaceElement* last)
{
    const uint64_t generation = m_destroyedElements;
    for (InterfaceElement* e = hit; e != nullptr;) {
        if (BubbleEventWorker(type, info, e, hit))
            return true;
        // A handler that destroyed an element of the chain ends the walk.
        if (e == last || m_destroyedElements != generation)
            break;
        e = e->GetParent();
    }
    return false;
}

// BubbleEvent calls this for a release outside the pop-up. The pop-up closes through its own hide
// call when it is a known kind, and the shared pointers are cleared in every case.
void NewUIScreenManager::ClosePopupOnRelease()
{
    NewDropDownListBox* dropDown = NewDropDownListBox::ms_focusedDropDownListBox;
    if (dropDown != nullptr && dropDown->ListBox() == ms_topLevelElement)
        dropDown->HideDropDownListBox();
    else if (ContextMenu* menu = ContextMenu::ms_focusedContextMenu)
        if (menu == ms_topLevelElement)
            menu->Hide(true);
    ms_topLevelElement = nullptr;
    ms_topLevelElemOfs = Vector_2i{};
    m_pressedElement = nullptr;
}

// Candidates are asked in a fixed order: the focused element for keys, the mouse lock, the pop-up,
// then the screens from the top down. The return value tells whether an element took the event.
bool NewUIScreenManager::BubbleEvent(EventType type, EventInfo& info, NewUIScreen*, InterfaceElement*)
{
    // Queued screen changes are applied first, so the event meets the current list rather than the
    // one from the last frame.
    Flush();
    const bool key = type == EV_KeyPressed || type == EV_KeyReleased || type == EV_KeyRepeat;
    if (ms_focusedElement != nullptr) {
        if (type == EV_MousePressed) {
            ms_focusedElement->HandleEvent(EV_FocusLost, info);
            SetFocusElement(nullptr);
        } else if (key) {
            // While an element has focus, keys go to it alone, and its refusal is final: no screen
            // is asked afterwards.
            return ms_focusedElement->HandleEvent(type, info);
        }
    }
    const Vector_2i position{info.x, info.y};
    bool handled = false;
    if (ms_mouseInputLock != nullptr) {
        m_mouseOverUI = true;
        InterfaceElement* capture = ms_mouseInputLock;
        InterfaceElement* hit = capture->DoHitTest(position, false);
        if (hit == nullptr)
            hit = capture;
        // The lock is dropped before the handlers run, so one of them may take a new lock that
        // lasts. The local copy still marks where the walk ends.
        if (IsRelease(type))
            ms_mouseInputLock = nullptr;
        return WalkUp(type, info, hit, capture);
    }
    // An open pop-up shuts off the screens behind it. An event outside it returns false without
    // reaching them, whatever its type.
    if (ms_topLevelElement != nullptr) {
        InterfaceElement* popup = ms_topLevelElement;
        if (InterfaceElement* hit = popup->DoHitTest(position, false)) {
            m_mouseOverUI = true;
            return WalkUp(type, info, hit, popup);
        }
        if (IsRelease(type))
            ClosePopupOnRelease();
        return false;
    }
    const std::vector<NewUIScreen*> active = m_activeScreens;
    for (auto it = active.rbegin(); it != active.rend() && !handled; ++it) {
        NewUIScreen* screen = *it;
        // A handler on an upper screen may have removed this one since the copy was made, so
        // membership is checked before the pointer is used.
        if (std::find(m_activeScreens.begin(), m_activeScreens.end(), screen) == m_activeScreens.end() ||
            !CanBeHit(screen))
            continue;
        m_currentScreen = screen;
        InterfaceElement* hit = screen->Root()->DoHitTest(position, false);
        if (hit == nullptr)
            continue;
        m_mouseOverUI = true;
        // Control with Alt over an element is kept from every element (the element editor's
        // chord).
        if (info.modifier == KM_CtrlAlt) {
            handled = true;
            break;
        }
        // When no element up to the root handles the event, the loop goes on to the screen
        // beneath.
        handled = WalkUp(type, info, hit, nullptr);
    }
    m_currentScreen = nullptr;
    return handled;
}

// ---- making screens ----

NewUIScreen* CreatePlainScreen(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad)
{
    // A null type name is treated as an empty one. Both the empty name and UIScreen are accepted
    // here, and any other type gives null before a screen is made.
    const std::string type = typeName != nullptr ? typeName : "";
    if (!type.empty() && type != "UIScreen")
        return nullptr;
    auto* screen = new NewUIScreen(sectionName);
    // Without a file name the screen is returned unloaded. A failed load deletes it, so the caller
    // never receives a screen whose file could not be read.
    if (fileName != nullptr && fileName[0] != '\0' && !screen->Load(fileName, sectionName, callPostLoad)) {
        delete screen;
        return nullptr;
    }
    return screen;
}

}  // namespace UI
