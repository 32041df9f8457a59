// The legacy element's own end of the event routing: for each event its sound, its virtual hook,
// its native callbacks in order and its Lua handler text, and whether it consumed the event.
#include "Source/UserInterface/InterfaceElement.h"

#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UISoundManager.h"

namespace UI {

namespace {

// An empty name means that no sound is set for the event.
void Play(const std::string& name)
{
    if (!name.empty())
        UISoundManager::Instance()->PlaySoundA(name.c_str());
}

}  // namespace

// Returns true when the event is consumed. The sound comes first, then the hook, the callbacks and
// the Lua text, with a check before callbacks and script that nothing was destroyed in between.
bool InterfaceElement::HandleEvent(EventType type, const EventInfo& info)
{
    const Vector_2i at{info.x, info.y};
    MouseButton button;
    button.buttons = info.buttons;
    button.wheelKey = info.wheelKey;
    KeyModifier modifier;
    modifier.modifier = info.modifier;
    const unsigned char key = static_cast<unsigned char>(info.key);
    // A hook or callback that destroyed elements may have destroyed this one: nothing of it is
    // touched after that, and the event counts as consumed.
    const uint64_t destroyed = NewUIScreenManager::DestroyedElements();
    // The count covers elements in general, so the destruction of an unrelated element also stops
    // the remaining callbacks and the script.
    auto gone = [destroyed] { return NewUIScreenManager::DestroyedElements() != destroyed; };
    auto mouse = [&](const std::vector<MouseCallback>& callbacks) {
        // The loop runs over a copy because a callback may change the element's list, or destroy
        // the element and the list with it.
        const std::vector<MouseCallback> calls = callbacks;
        for (MouseCallback call : calls) {
            if (gone())
                return;
            call(this, info.x, info.y, info.buttons);
        }
    };
    auto keys = [&](const std::vector<KeyCallback>& callbacks) {
        const std::vector<KeyCallback> calls = callbacks;
        for (KeyCallback call : calls) {
            if (gone())
                return;
            call(this, key, info.modifier);
        }
    };
    // The signal gets the same check as a predicate, so that it can stop between two handlers.
    auto signal = [&](const UIKeySignal& handlers) {
        handlers.FireUnless(this, key, static_cast<int>(info.modifier), gone);
    };
    auto focus = [&](const std::vector<FocusCallback>& callbacks) {
        const std::vector<FocusCallback> calls = callbacks;
        for (FocusCallback call : calls) {
            if (gone())
                return;
            call(this);
        }
    };
    // Taken into a local before any handler runs, so the result can be returned even if the
    // element is destroyed on the way. It is false when mouse input is to go on to the parent.
    const bool passes = !m_giveParentMouseInput;
    switch (type) {
    case EV_MouseMoved:
        // Movement is never consumed, and an element that hands mouse input to its parent does not
        // react to it at all.
        if (!m_giveParentMouseInput) {
            OnMouseMoved(at, button);
            if (!gone())
                mouse(m_mouseMovedCallbacks);
            // The script runs from a copy of its text, since it may destroy the element or replace
            // the handler while it is running. The other events do the same.
            if (!gone())
                RunLuaString(std::string(m_handlers[HT_OnMouseMoved]));
        }
        return false;
    case EV_MouseReleasedSecond:
        // With double clicks allowed, the second release is swallowed without sound or handlers;
        // otherwise it falls through and counts as an ordinary release. The second press and
        // second click follow the same rule.
        if (m_allowDoubleClicks)
            return passes;
        [[fallthrough]];
    case EV_MouseReleased:
        Play(m_sounds[SND_OnReleased]);
        OnMouseReleased(at, button);
        if (!gone())
            mouse(m_mouseReleasedCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnMouseReleased]));
        return passes;
    case EV_MousePressedSecond:
        if (m_allowDoubleClicks)
            return passes;
        [[fallthrough]];
    case EV_MousePressed:
        Play(m_sounds[SND_OnPressed]);
        OnMousePressed(at, button);
        if (!gone())
            mouse(m_mousePressedCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnMousePressed]));
        return passes;
    case EV_MouseClickedSecond:
        if (m_allowDoubleClicks)
            return passes;
        [[fallthrough]];
    case EV_MouseClicked:
        Play(m_sounds[SND_OnClicked]);
        OnMouseClicked(at, button);
        if (!gone())
            mouse(m_mouseClickedCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnMouseClicked]));
        return passes;
    case EV_MouseDoubleClicked:
        // Without double clicks nothing runs here, but the return value is the same as for the
        // other buttons' events.
        if (m_allowDoubleClicks) {
            OnMouseDoubleClicked(at, button);
            if (!gone())
                mouse(m_mouseDoubleClickedCallbacks);
            if (!gone())
                RunLuaString(std::string(m_handlers[HT_OnMouseDoubleClicked]));
        }
        return passes;
    case EV_MouseEnter:
        // The flag lets only the first enter through until an exit clears it, so sounds and
        // handlers are not repeated. A repeated enter, or an exit without an enter, returns false.
        if (m_mouseOver)
            return false;
        m_mouseOver = true;
        Play(m_sounds[SND_OnEnter]);
        OnMouseEnter(at, button);
        ShowHelpTip();
        if (!gone())
            mouse(m_mouseEnterCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnMouseEnter]));
        return true;
    case EV_MouseExit:
        if (!m_mouseOver)
            return false;
        m_mouseOver = false;
        Play(m_sounds[SND_OnExit]);
        OnMouseExit(at, button);
        HideHelpTip();
        if (!gone())
            mouse(m_mouseExitCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnMouseExit]));
        return true;
    case EV_WheelDown:
    case EV_WheelUp:
        // The wheel reaches only the virtual hook: no sound, callback or Lua text belongs to it
        // here. It is consumed unless mouse input goes to the parent.
        if (m_giveParentMouseInput)
            return false;
        if (type == EV_WheelDown)
            OnMouseWheelDown();
        else
            OnMouseWheelUp();
        return true;
    case EV_KeyPressed:
        // Key events are consumed whether or not a handler is set, and the setting for mouse input
        // has no influence on them.
        Play(m_sounds[SND_OnKeyDown]);
        OnKeyPressed(key, modifier);
        if (!gone())
            signal(m_keyPressedCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnKeyPressed]));
        return true;
    case EV_KeyReleased:
        Play(m_sounds[SND_OnKeyUp]);
        OnKeyReleased(key, modifier);
        if (!gone())
            signal(m_keyReleasedCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnKeyReleased]));
        return true;
    case EV_KeyRepeat:
        Play(m_sounds[SND_OnKeyRepeat]);
        OnKeyRepeat(key, modifier);
        if (!gone())
            keys(m_keyRepeatCallbacks);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnKeyRepeat]));
        return true;
    case EV_Update:
        // Updates return false, so they never count as consumed. They have a hook and a Lua text,
        // but no sound and no native callbacks.
        OnUpdate(info.elapsed);
        if (!gone())
            RunLuaString(std::string(m_handlers[HT_OnUpdate]));
        return false;
    case EV_FocusGained:
        // Gaining and losing focus share one hook, told apart by its argument, but have separate
        // callback lists. No Lua text is run for either here.
        OnFocus(true);
        if (!gone())
            focus(m_focusGainedCallbacks);
        return true;
    case EV_FocusLost:
        OnFocus(false);
        if (!gone())
            focus(m_focusLostCallbacks);
        return true;
    default:
        return false;
    }
}

}  // namespace UI
