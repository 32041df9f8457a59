#include "Source/UserInterface/NewUIScreenManager.h"

#include <algorithm>
#include <optional>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

InterfaceElement* NewUIScreenManager::ms_focusedElement = nullptr;
InterfaceElement* NewUIScreenManager::ms_mouseInputLock = nullptr;
uint32_t NewUIScreenManager::s_frame = 0;

namespace {
// At most this many notifications of one anchor's watchers in one interface frame.
constexpr int kAnchorNotifiesPerFrame = 5;
}  // namespace

const SectorInfo& GetSectorInfoFor(uint32_t sector) { return NewUIScreenManager::i()->GetSectorInfo(sector); }

NewUIScreenManager* NewUIScreenManager::i()
{
    // Never destroyed: elements and screens held in static storage still reach it while the
    // program ends.
    static NewUIScreenManager* manager = new NewUIScreenManager;
    return manager;
}

bool NewUIScreenManager::Create()
{
    NewUIScreenManager* self = i();
    if (self->m_created)
        return false;
    self->m_created = true;
    self->m_shuttingDown = false;
    self->RefreshWindowSize();
    self->m_rootRegion = regChildAlloc(nullptr, self, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0, "NewUIScreenManager", false);
    // The interface lies over the game: its screens are offered input before the game's regions.
    regSiblingMoveToFront(self->m_rootRegion);
    UISoundManager::Startup();
    SharedGraphicFactory::Startup();
    return true;
}

bool NewUIScreenManager::Destroy()
{
    NewUIScreenManager* self = i();
    if (!self->m_created)
        return false;
    self->m_shuttingDown = true;
    self->UnloadAllScreens();
    if (self->m_rootRegion != nullptr)
        regRegionDelete(self->m_rootRegion);
    self->m_rootRegion = nullptr;
    self->m_anchors.clear();
    UISoundManager::Shutdown();
    SharedGraphicFactory::Shutdown();
    self->m_created = false;
    self->m_shuttingDown = false;
    return true;
}

// ---- screens ----

void NewUIScreenManager::RegisterScreenFile(const char* name, const char* file, const char* section)
{
    m_screenFiles[name] = ScreenFile{file, section};
}

NewUIScreen* NewUIScreenManager::LoadScreen(const char* name)
{
    if (NewUIScreen* loaded = FindScreen(name, true))
        return loaded;
    auto it = m_screenFiles.find(name);
    if (it == m_screenFiles.end())
        return nullptr;
    auto screen = std::make_unique<NewUIScreen>(name);
    screen->SetType(name);
    screen->Load(it->second.file.c_str(), it->second.section.c_str(), true);
    NewUIScreen* raw = screen.get();
    m_owned.push_back(std::move(screen));
    m_screens.push_back(raw);
    m_inactive.push_back(raw);
    return raw;
}

void NewUIScreenManager::GetLoadedScreenMap(ScreenMap& out) const
{
    out.clear();
    for (const auto& screen : m_owned)
        out.push_back(screen->GetName());
}

void NewUIScreenManager::UnloadAllScreens()
{
    while (!m_owned.empty()) {
        NewUIScreen* screen = m_owned.back().get();
        DeactivateScreen(screen);
        m_inactive.erase(std::remove(m_inactive.begin(), m_inactive.end(), screen), m_inactive.end());
        m_owned.pop_back();
    }
}

void NewUIScreenManager::LoadScreenMap(const ScreenMap& screens)
{
    for (const std::string& name : screens)
        LoadScreen(name.c_str());
}

void NewUIScreenManager::ActivateScreenMap(const ScreenMap& screens)
{
    for (const std::string& name : screens)
        ActivateScreen(name.c_str(), ST_Add);
}

void NewUIScreenManager::UnloadScreenMap(const ScreenMap& screens)
{
    for (const std::string& name : screens) {
        for (size_t i = 0; i < m_owned.size(); ++i) {
            if (m_owned[i]->GetName() != name)
                continue;
            NewUIScreen* screen = m_owned[i].get();
            DeactivateScreen(screen);
            m_inactive.erase(std::remove(m_inactive.begin(), m_inactive.end(), screen), m_inactive.end());
            m_owned.erase(m_owned.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

NewUIScreen* NewUIScreenManager::FindScreen(const char* name, bool)
{
    if (name == nullptr)
        return nullptr;
    for (NewUIScreen* screen : m_screens)
        if (screen->GetName() == name)
            return screen;
    return nullptr;
}

void NewUIScreenManager::AddScreen(NewUIScreen* screen)
{
    if (std::find(m_screens.begin(), m_screens.end(), screen) == m_screens.end())
        m_screens.push_back(screen);
}

void NewUIScreenManager::RemoveScreen(NewUIScreen* screen)
{
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
    m_active.erase(std::remove(m_active.begin(), m_active.end(), screen), m_active.end());
    m_inactive.erase(std::remove(m_inactive.begin(), m_inactive.end(), screen), m_inactive.end());
}

bool NewUIScreenManager::ActivateScreen(const char* name, ScreenTransitionType transition)
{
    NewUIScreen* screen = FindScreen(name, true);
    if (screen == nullptr)
        screen = LoadScreen(name);
    return screen != nullptr && ActivateScreen(screen, transition);
}

bool NewUIScreenManager::ActivateScreen(NewUIScreen* screen, ScreenTransitionType transition)
{
    if (screen == nullptr || screen->IsActive())
        return false;
    AddScreen(screen);
    if (transition == ST_Replace && !m_active.empty())
        DeactivateScreen(m_active.back());
    m_inactive.erase(std::remove(m_inactive.begin(), m_inactive.end(), screen), m_inactive.end());
    m_active.push_back(screen);
    screen->SetActive(true);
    screen->OnPostActivate(true);
    screen->OnFocus(true);
    return true;
}

bool NewUIScreenManager::DeactivateScreen(NewUIScreen* screen)
{
    if (screen == nullptr || !screen->IsActive())
        return false;
    screen->SetActive(false);
    if (ms_focusedElement != nullptr && ms_focusedElement->GetScreen() == screen)
        SetFocus(nullptr);
    if (m_navSelected != nullptr && m_navSelected->GetScreen() == screen)
        SetUINavSelectedElement(nullptr);
    m_active.erase(std::remove(m_active.begin(), m_active.end(), screen), m_active.end());
    m_inactive.insert(m_inactive.begin(), screen);
    screen->Root()->Hide_DeepMouseExit(false, nullptr);
    if (m_hover != nullptr && m_hover->GetScreen() == screen)
        m_hover = nullptr;
    screen->OnPostActivate(false);
    return true;
}

// ---- frame ----

void NewUIScreenManager::UpdateFunction(float dt)
{
    ++s_frame;
    RefreshWindowSize();
    const unsigned int ms = static_cast<unsigned int>(dt * 1000.0f);
    const std::vector<NewUIScreen*> active = m_active;
    for (NewUIScreen* screen : active)
        if (std::find(m_active.begin(), m_active.end(), screen) != m_active.end())
            screen->Update(ms);
    const std::vector<NewUIScreen*> inactive = m_inactive;
    for (NewUIScreen* screen : inactive)
        if (screen->CallsUpdateWhenInactive())
            screen->Update(ms);
    UpdateHover();
    SharedGraphicFactory::Instance()->UpdateAll(ms);
}

void NewUIScreenManager::DrawFunction()
{
    if (m_active.empty())
        return;
    // The interface draws over the whole window in screen units (0 to 1 from the bottom left);
    // the view's matrices and subviews are given back afterwards.
    int deviceW = 0, deviceH = 0;
    GFX_displayGetDeviceDims(deviceW, deviceH);
    const bool device = deviceW > 0 && deviceH > 0;
    std::optional<GFX_Overlay2DScope> overlay;
    if (device)
        overlay.emplace();
    const std::vector<NewUIScreen*> active = m_active;
    for (NewUIScreen* screen : active)
        screen->Draw();
}

void NewUIScreenManager::UpdateHover()
{
    if (m_active.empty() || m_windowW <= 0 || m_windowH <= 0)
        return;
    const vector2 cursor = Cursor::getFramePos();
    const Vector_2i p{static_cast<int32_t>(cursor.x * static_cast<float>(m_windowW)),
                      static_cast<int32_t>((1.0f - cursor.y) * static_cast<float>(m_windowH))};
    if (p == m_lastCursor)
        return;
    m_lastCursor = p;
    InterfaceElement* hit = HitElement(p, nullptr);
    EventInfo info;
    info.x = p.x, info.y = p.y;
    // A move carries the buttons held, so that controls that drag follow only a held button.
    if (const CoreInput* input = CoreInput::i()) {
        const struct {
            int key;
            uint32_t bit;
        } held[] = {{1, MB_LeftDown}, {2, MB_RightDown}, {4, MB_MiddleDown}};
        for (const auto& h : held)
            if (input->KeyStateGet(h.key).down)
                info.buttons |= h.bit;
    }
    if (hit != m_hover) {
        if (m_hover != nullptr)
            m_hover->HandleEvent(EV_MouseExit, info);
        m_hover = hit;
        if (hit != nullptr)
            hit->HandleEvent(EV_MouseEnter, info);
    }
    if (hit != nullptr)
        Bubble(hit, EV_MouseMoved, info);
}

// ---- input ----

InterfaceElement* NewUIScreenManager::HitElement(const Vector_2i& point, NewUIScreen* screen)
{
    if (ms_mouseInputLock != nullptr) {
        InterfaceElement* hit = ms_mouseInputLock->DoHitTest(point, false);
        return hit != nullptr ? hit : ms_mouseInputLock;
    }
    if (m_topLevel != nullptr)
        if (InterfaceElement* hit = m_topLevel->DoHitTest(point, false))
            return hit;
    if (screen != nullptr)
        return screen->IsClickThrough() ? nullptr : screen->Root()->DoHitTest(point, false);
    for (auto it = m_active.rbegin(); it != m_active.rend(); ++it) {
        if ((*it)->IsClickThrough())
            continue;
        if (InterfaceElement* hit = (*it)->Root()->DoHitTest(point, false))
            return hit;
    }
    return nullptr;
}

bool NewUIScreenManager::Bubble(InterfaceElement* from, EventType event, const EventInfo& info)
{
    for (InterfaceElement* e = from; e != nullptr; e = e->GetParent())
        if (e->HandleEvent(event, info))
            return true;
    return false;
}

bool NewUIScreenManager::BubbleEvent(EventType event, EventInfo& info, NewUIScreen* screen, InterfaceElement* hitElement)
{
    if (event == EV_KeyPressed || event == EV_KeyReleased || event == EV_KeyRepeat)
        return ms_focusedElement != nullptr && ms_focusedElement->HandleEvent(event, info);
    const Vector_2i point{info.x, info.y};
    const bool press = event == EV_MousePressed || event == EV_MousePressedSecond;
    if (press && ms_focusedElement != nullptr)
        SetFocus(nullptr);
    // Outside means on no part of it: a menu spans its parent and shows only its item frame.
    if (press && (info.buttons & 1) && m_topLevel != nullptr && m_topLevel->DoHitTest(point, true) == nullptr) {
        if (auto* menu = dynamic_cast<ContextMenu*>(m_topLevel))
            if (ContextMenu::ms_focusedContextMenu == menu)
                menu->Hide(true);
        m_topLevel = nullptr;
        m_topLevelOffset = Vector_2i{};
    }
    InterfaceElement* target = hitElement;
    if (ms_mouseInputLock != nullptr) {
        InterfaceElement* hit = ms_mouseInputLock->DoHitTest(point, false);
        target = hit != nullptr ? hit : ms_mouseInputLock;
    } else if (target == nullptr) {
        target = HitElement(point, screen);
    }
    if (event == EV_MouseReleased || event == EV_MouseReleasedSecond)
        ms_mouseInputLock = nullptr;
    if (target == nullptr) {
        if (press)
            m_pressed = nullptr;
        return false;
    }
    bool consumed = Bubble(target, event, info);
    switch (event) {
    case EV_MousePressed:
        m_pressed = target;
        break;
    case EV_MousePressedSecond:
        if (m_pressed == target && target->m_allowDoubleClicks)
            consumed = Bubble(target, EV_MouseDoubleClicked, info) || consumed;
        m_pressed = target;
        break;
    case EV_MouseReleased:
        // The element keeps the press until the next one, so that a second press on it makes a
        // double click.
        if (m_pressed == target)
            consumed = Bubble(target, EV_MouseClicked, info) || consumed;
        break;
    case EV_MouseReleasedSecond:
        if (m_pressed == target) {
            // The second release of a double click: a plain release where double clicks are
            // taken, else the second click.
            if (target->m_allowDoubleClicks)
                consumed = Bubble(target, EV_MouseReleased, info) || consumed;
            else
                consumed = Bubble(target, EV_MouseClickedSecond, info) || consumed;
        }
        m_pressed = nullptr;
        break;
    default:
        break;
    }
    return consumed;
}

void NewUIScreenManager::SetFocus(InterfaceElement* element)
{
    while (element != nullptr && element->m_giveParentFocus)
        element = element->GetParent();
    if (element == ms_focusedElement)
        return;
    InterfaceElement* old = ms_focusedElement;
    ms_focusedElement = element;
    if (old != nullptr)
        old->HandleEvent(EV_FocusLost, EventInfo{});
    if (element != nullptr)
        element->HandleEvent(EV_FocusGained, EventInfo{});
}

void NewUIScreenManager::SetTopLevelElement(InterfaceElement* element, Vector_2i offset)
{
    m_topLevel = element;
    m_topLevelOffset = element != nullptr ? offset : Vector_2i{};
}

void NewUIScreenManager::SetUINavSelectedElement(InterfaceElement* element)
{
    if (element == m_navSelected)
        return;
    InterfaceElement* old = m_navSelected;
    m_navSelected = element;
    if (old != nullptr) {
        old->Deselect();
        old->HandleEvent(EV_NavDeselect, EventInfo{});
    }
    if (element != nullptr) {
        element->Select();
        element->HandleEvent(EV_NavSelect, EventInfo{});
        if (NewUIScreen* screen = element->GetScreen())
            screen->SetUINavSelectedLocalElement(element);
    }
}

void NewUIScreenManager::OnElementDestruction(InterfaceElement* element)
{
    if (ms_mouseInputLock == element)
        ms_mouseInputLock = nullptr;
    if (m_topLevel == element)
        m_topLevel = nullptr;
    if (ms_focusedElement == element)
        ms_focusedElement = nullptr;
    if (m_navSelected == element)
        SetUINavSelectedElement(nullptr);
    if (m_pressed == element)
        m_pressed = nullptr;
    if (m_hover == element)
        m_hover = nullptr;
    for (NewUIScreen* screen : m_screens)
        screen->ForgetElement(element);
    for (auto& [name, anchor] : m_anchors)
        anchor.watchers.erase(std::remove(anchor.watchers.begin(), anchor.watchers.end(), element), anchor.watchers.end());
}

// ---- sectors ----

void NewUIScreenManager::SetWindowSize(int width, int height)
{
    if (width == m_windowW && height == m_windowH)
        return;
    m_windowW = width;
    m_windowH = height;
    m_sectorsValid = false;
}

void NewUIScreenManager::RefreshWindowSize()
{
    // Without a graphics device the size set by the owner (a test, a tool) stays.
    int deviceW = 0, deviceH = 0;
    GFX_displayGetDeviceDims(deviceW, deviceH);
    if (deviceW <= 0 || deviceH <= 0)
        return;
    const int w = static_cast<int>(gameRendererGetWidth()), h = static_cast<int>(gameRendererGetHeight());
    if (w > 0 && h > 0)
        SetWindowSize(w, h);
}

void NewUIScreenManager::ComputeSectors()
{
    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    CmdLine::Get("uiLeft", left);
    CmdLine::Get("uiRight", right);
    CmdLine::Get("uiTop", top);
    CmdLine::Get("uiBottom", bottom);
    const float W = static_cast<float>(m_windowW), H = static_cast<float>(m_windowH);
    const Rect_i rects[2] = {
        Rect_i{static_cast<int>(left * W), static_cast<int>(top * H), static_cast<int>((right - left) * W),
               static_cast<int>((bottom - top) * H)},
        Rect_i{0, 0, m_windowW, m_windowH}};
    for (int s = 0; s < 2; ++s) {
        SectorInfo& info = m_sectors[s];
        info.rect = rects[s];
        info.width = static_cast<float>(rects[s].width);
        info.height = static_cast<float>(rects[s].height);
        info.invWidth = info.width != 0.0f ? 1.0f / info.width : 0.0f;
        info.invHeight = info.height != 0.0f ? 1.0f / info.height : 0.0f;
        info.minSide = std::min(info.width, info.height);
        info.maxSide = std::max(info.width, info.height);
        info.width43 = static_cast<float>(std::min(rects[s].width, rects[s].height * 4 / 3));
    }
    m_sectorsValid = true;
}

const SectorInfo& NewUIScreenManager::GetSectorInfo(unsigned int sector)
{
    if (!m_sectorsValid)
        ComputeSectors();
    return m_sectors[sector == 1 ? 1 : 0];
}

Rect_i NewUIScreenManager::GetSectorRect(unsigned int sector) { return GetSectorInfo(sector).rect; }

void NewUIScreenManager::GetSectorSize(unsigned int& width, unsigned int& height, unsigned int sector)
{
    const Rect_i r = GetSectorRect(sector);
    width = static_cast<unsigned int>(r.width);
    height = static_cast<unsigned int>(r.height);
}

// ---- anchors ----

void NewUIScreenManager::Anchor_AddWatcher(std::string name, InterfaceElement* element)
{
    Anchor& anchor = m_anchors[name];
    if (std::find(anchor.watchers.begin(), anchor.watchers.end(), element) == anchor.watchers.end())
        anchor.watchers.push_back(element);
    element->Anchor_ChangeNotify(name);
}

void NewUIScreenManager::Anchor_DelWatcher(std::string name, InterfaceElement* element)
{
    auto it = m_anchors.find(name);
    if (it != m_anchors.end())
        it->second.watchers.erase(std::remove(it->second.watchers.begin(), it->second.watchers.end(), element),
                                  it->second.watchers.end());
}

void NewUIScreenManager::Anchor_ClearNotifies(std::string name)
{
    auto it = m_anchors.find(name);
    if (it != m_anchors.end())
        it->second.notifies = 0;
}

bool NewUIScreenManager::Anchor_GetElements(std::string name, float* values)
{
    auto it = m_anchors.find(name);
    if (it == m_anchors.end())
        return false;
    std::copy(it->second.values, it->second.values + 7, values);
    return true;
}

void NewUIScreenManager::Anchor_SetFromIE(UIAnchor_Source* source, InterfaceElement* element, bool notify, bool forceDirty)
{
    if (source == nullptr || element == nullptr)
        return;
    Anchor& anchor = m_anchors[source->name];
    const UILayout& l = element->Layout();
    const Rect_i& f = l.frameRect;
    const float values[7] = {static_cast<float>(f.x + static_cast<int>(static_cast<float>(f.width) * source->relX)),
                             static_cast<float>(f.y + static_cast<int>(static_cast<float>(f.height) * source->relY)),
                             static_cast<float>(f.width),
                             static_cast<float>(f.height),
                             l.computedScale,
                             element->GetVisible() ? 1.0f : 0.0f,
                             element->GetEnabled() ? 1.0f : 0.0f};
    bool changed = forceDirty;
    for (int i = 0; i < 7; ++i) {
        if (anchor.values[i] != values[i]) {
            anchor.values[i] = values[i];
            changed = true;
        }
    }
    if (!notify || !changed)
        return;
    if (anchor.frame != s_frame) {
        anchor.frame = s_frame;
        anchor.notifies = 0;
    }
    if (anchor.notifies >= kAnchorNotifiesPerFrame)
        return;
    ++anchor.notifies;
    const std::string name = source->name;
    const std::vector<InterfaceElement*> watchers = anchor.watchers;
    for (InterfaceElement* watcher : watchers)
        watcher->Anchor_ChangeNotify(name);
}

void NewUIScreenManager::Anchor_SetOptionFlags(std::string name, unsigned int flags) { m_anchors[name].options = flags; }

int NewUIScreenManager::Anchor_NotifyCount(const std::string& name) const
{
    auto it = m_anchors.find(name);
    return it != m_anchors.end() && it->second.frame == s_frame ? it->second.notifies : 0;
}

}  // namespace UI
