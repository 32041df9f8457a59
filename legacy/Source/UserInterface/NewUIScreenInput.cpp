// The legacy routing of input into the screens: the screens' regions turn region event bits into
// element events at the cursor; the manager serves the capture, the top-level element and the
// keyboard focus first, then the active screens newest first; each element tree is walked topmost
// child first, clicks made from a press and a release on the same element. A walk ends at once
// when a handler destroyed elements (the count of destructions moved), so that no element freed
// under it is touched. Also the screen factory's hooks and the least factory.
#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/Engine/region.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"

namespace UI {

ScreenHooks g_screenHooks;

namespace {

bool IsRelease(EventType type) { return type == EV_MouseReleased || type == EV_MouseReleasedSecond; }
bool IsSweep(EventType type) { return type == EV_MouseEnter || type == EV_MouseExit; }
bool IsKey(EventType type) { return type == EV_KeyPressed || type == EV_KeyReleased || type == EV_KeyRepeat; }

// One row of the screen regions' bit table.
struct RegionEventRow {
    uint32_t bit;
    EventType type;
    uint32_t buttons;
    int32_t wheelKey;
    bool takesKey;
};

const RegionEventRow kRegionEvents[] = {
    {16, EV_WheelUp, 0, 3, false},
    {32, EV_WheelDown, 0, 5, false},
    {512, EV_MousePressed, 1, 0, false},
    {1024, EV_MousePressed, 2, 0, false},
    {2048, EV_MousePressed, 4, 0, false},
    {4096, EV_MouseReleased, 0, 0, false},
    {8192, EV_MouseReleased, 0, 0, false},
    {16384, EV_MouseReleased, 0, 0, false},
    {32768, EV_KeyPressed, 0, 0, true},
    {65536, EV_KeyReleased, 0, 0, true},
    {131072, EV_KeyRepeat, 0, 0, true},
    {524288, EV_MousePressedSecond, 1, 0, false},
    {1048576, EV_MousePressedSecond, 2, 0, false},
    {2097152, EV_MousePressedSecond, 4, 0, false},
    {4194304, EV_MouseReleasedSecond, 0, 0, false},
    {8388608, EV_MouseReleasedSecond, 0, 0, false},
    {16777216, EV_MouseReleasedSecond, 0, 0, false},
};

}  // namespace

uint32_t NewUIScreenManager::ScreenRegionProcess(region*, int32_t, uint32_t event, int32_t key, uint32_t)
{
    for (const RegionEventRow& row : kRegionEvents) {
        if (row.bit != event)
            continue;
        const Vector_2i at = CursorPosition();
        EventInfo info;
        info.x = at.x;
        info.y = at.y;
        info.modifier = ModifierWord();
        info.buttons = row.buttons;
        info.wheelKey = row.wheelKey;
        info.key = row.takesKey ? static_cast<uint32_t>(static_cast<uint8_t>(key)) : 0u;
        i()->HandleEvent(row.type, info);
        break;
    }
    return 0;
}

bool NewUIScreenManager::HandleEvent(EventType type, EventInfo& info)
{
    Flush();
    if (ms_mouseInputLock != nullptr) {
        m_inputHandled = true;
        InterfaceElement* captured = ms_mouseInputLock;
        if (IsRelease(type)) {
            ms_mouseInputLock = nullptr;
            return HandleElementEvent(captured, type, info);
        }
        const EventInfo saved = info;
        const Vector_2i absolute = captured->GetAbsolutePosition();
        const Vector_2i own = captured->GetPosition();
        info.x = info.x - absolute.x + own.x;
        info.y = info.y - absolute.y + own.y;
        const uint64_t destroyed = ms_destroyedElements;
        const bool result = HandleElementEvent(captured, type, info);
        if (ms_destroyedElements == destroyed)
            info = saved;
        return result;
    }
    if (InterfaceElement* top = ms_topLevelElement) {
        const Rect_i r = top->GetAbsoluteDimensions();
        if (info.x > r.x && info.y > r.y && info.x < r.x + r.width && info.y < r.y + r.height) {
            m_inputHandled = true;
            return HandleElementEvent(top, type, info);
        }
        if (!IsRelease(type))
            return false;
        // The open list of a drop-down closes with the top-level element.
        ms_topLevelElement = nullptr;
        m_pressedElement = nullptr;
        return true;
    }
    if (InterfaceElement* focused = ms_focusedElement) {
        if (type == EV_MousePressed) {
            DropFocus();
        } else if (IsKey(type)) {
            if (info.key == 3 || info.key == 5) {
                info.wheelKey |= static_cast<int32_t>(info.key);
                focused->HandleEvent(info.key == 3 ? EV_WheelUp : EV_WheelDown, info);
            } else {
                focused->HandleEvent(type, info);
            }
            return true;
        }
    }
    const uint64_t destroyed = ms_destroyedElements;
    bool sweepTaken = false;
    const std::vector<NewUIScreen*> active = m_activeScreens;
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        NewUIScreen* screen = *it;
        m_currentScreen = screen;
        region* first = screen->GetRegion(0);
        if (!screen->Root()->GetEnabled() || (first != nullptr && (first->flags & RF_Disabled) != 0)) {
            m_currentScreen = nullptr;
            continue;
        }
        const bool inside = screen->RegionsContainPoint(Vector_2i{info.x, info.y});
        const EventInfo saved = info;
        info.x -= screen->GetPosition().x;
        info.y -= screen->GetPosition().y;
        if (sweepTaken || !inside || screen->IsClickThrough()) {
            if (IsSweep(type))
                HandleElementEvent(screen->Root(), EV_MouseExit, info);
        } else {
            m_inputHandled = true;
            sweepTaken = type == EV_MouseEnter;
            const bool result = HandleElementEvent(screen->Root(), type, info);
            if (ms_destroyedElements != destroyed) {
                // A handler destroyed elements (perhaps screens): the walk ends here.
                info = saved;
                m_currentScreen = nullptr;
                return true;
            }
            if (result && !IsSweep(type)) {
                info = saved;
                m_currentScreen = nullptr;
                return true;
            }
        }
        info = saved;
        m_currentScreen = nullptr;
        if (ms_destroyedElements != destroyed)
            return true;
    }
    return false;
}

bool NewUIScreenManager::HandleElementEvent(InterfaceElement* element, EventType type, EventInfo& info)
{
    const EventInfo saved = info;
    const uint64_t destroyed = ms_destroyedElements;
    const Vector_2i at = element->GetPosition();
    info.x -= at.x + element->m_marginWidth;
    info.y -= at.y + element->m_marginHeight;

    if (IsSweep(type) || element->GetEnabled()) {
        const std::vector<InterfaceElement*> children = element->GetChildren();
        auto contains = [&info](const InterfaceElement* child) {
            const Rect_i r = child->GetDimensions();
            return info.x > r.x && info.y > r.y && info.x < r.x + r.width && info.y < r.y + r.height;
        };
        if (type == EV_MouseEnter) {
            InterfaceElement* hover = nullptr;
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                InterfaceElement* child = *it;
                if (hover == nullptr && contains(child) && child->GetVisible() && element->GetVisible()) {
                    hover = child;
                } else if (child->m_mouseOver) {
                    HandleElementEvent(child, EV_MouseExit, info);
                    if (ms_destroyedElements != destroyed)
                        return true;
                }
            }
            if (hover != nullptr) {
                HandleElementEvent(hover, EV_MouseEnter, info);
                if (ms_destroyedElements != destroyed)
                    return true;
            }
        } else if (type == EV_MouseExit) {
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->m_mouseOver) {
                    HandleElementEvent(*it, EV_MouseExit, info);
                    if (ms_destroyedElements != destroyed)
                        return true;
                }
        } else {
            for (auto it = children.rbegin(); it != children.rend() && element->GetVisible(); ++it) {
                if (!contains(*it))
                    continue;
                const bool consumed = HandleElementEvent(*it, type, info);
                if (ms_destroyedElements != destroyed)
                    return true;
                if (consumed) {
                    info = saved;
                    return true;
                }
            }
        }
    }

    info.x += element->m_marginWidth;
    info.y += element->m_marginHeight;
    if (!element->GetVisible()) {
        if (m_pressedElement == element)
            m_pressedElement = nullptr;
        if (IsSweep(type))
            element->HandleEvent(EV_MouseExit, info);
        info = saved;
        return false;
    }
    if (!element->GetEnabled()) {
        if (m_pressedElement == element)
            m_pressedElement = nullptr;
        if (type == EV_Update) {
            info = saved;
            return false;
        }
        if (IsSweep(type))
            element->HandleEvent(type, info);
        info = saved;
        return true;
    }
    const bool result = element->HandleEvent(type, info);
    if (ms_destroyedElements != destroyed)
        return true;
    info = saved;
    if (!result || type < EV_MouseReleased || type > EV_MousePressedSecond)
        return result;
    switch (type) {
    case EV_MouseReleased:
        if (m_pressedElement == element) {
            HandleElementEvent(element, EV_MouseClicked, info);
            return true;
        }
        return result;
    case EV_MousePressed:
        m_pressedElement = element;
        return result;
    case EV_MouseReleasedSecond:
        if (m_pressedElement == element) {
            HandleElementEvent(element, EV_MouseClickedSecond, info);
            return true;
        }
        return result;
    case EV_MousePressedSecond:
        m_pressedElement = element;
        HandleElementEvent(element, EV_MouseDoubleClicked, info);
        return true;
    default:
        return result;
    }
}

// ---- the screen factory ----

// Without the program's menu factory (tools, the toolkit's own users) the toolkit makes the two
// screen classes it has itself, plain screens and dialogs, as the factory makes them: loaded from
// the file's section at once, a file that does not load leaving the screen empty (the load traces
// it) so that a screen map still finds every name. Any other type is the menus' and gives null.
NewUIScreen* CreatePlainScreen(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad)
{
    const std::string type = typeName != nullptr ? typeName : "";
    NewUIScreen* screen = nullptr;
    if (type.empty() || type == "UIScreen")
        screen = new NewUIScreen(sectionName);
    else if (type == "UIDialog")
        screen = new UIDialog(sectionName);
    if (screen != nullptr)
        screen->Load(fileName, sectionName, callPostLoad);
    return screen;
}

}  // namespace UI
