// The legacy screen manager's making and ending, its frame (update, input sweep, draw), activation,
// focus, the top-level element and the notice of an element's destruction. While it lives, the
// in-game interface opens its menus (Shift + right: "RightClickMenu") through it.
#include "Source/UserInterface/NewUIScreenManager.h"

#include <cmath>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/ScreenListOps.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

using namespace screenlist;

NewUIScreenManager* NewUIScreenManager::ms_i = nullptr;
// Event walks copy this count before calling a handler and compare it afterwards. A change means
// the raw element pointers they hold may be stale, so they return at once.
uint64_t NewUIScreenManager::ms_destroyedElements = 0;
// These three are borrowed pointers, not owned. They are static, so OnElementDestruction can clear
// them even when no manager exists.
InterfaceElement* NewUIScreenManager::ms_mouseInputLock = nullptr;
InterfaceElement* NewUIScreenManager::ms_topLevelElement = nullptr;
InterfaceElement* NewUIScreenManager::ms_focusedElement = nullptr;
const char* NewUIScreenManager::ms_feKeysFile = "locale:scripts\\keybindings.lua";

namespace {

// The manager region's Lua function: a bound text run in the application's global state.
void RunBoundText(region*, const std::string& text) { RunLuaString(text); }

// The interface's menus come up over the screens already shown.
void ActivateForInterface(const char* name) { NewUIScreenManager::i()->ActivateScreen(name, ePopup); }

}  // namespace

// Bare: a manager made by a destruction notice takes no element id and no region.
NewUIScreenManager::NewUIScreenManager() = default;

NewUIScreenManager::~NewUIScreenManager()
{
    // The owned screens' destructors call RemoveScreen, which edits the lists.
    const std::vector<NewUIScreen*> owned = m_ownedScreens;
    // Walks the copy, because each delete shrinks the member lists through RemoveScreen.
    for (NewUIScreen* screen : owned)
        delete screen;
    // What is still loaded after the owned screens are gone belongs to someone else: these screens
    // are switched off but not deleted.
    const std::vector<NewUIScreen*> kept = m_loadedScreens;
    for (NewUIScreen* screen : kept)
        if (screen->IsActive())
            screen->SetActive(false);
    if (m_region != nullptr)
        regRegionDelete(m_region);
    // The label's destruction reaches this manager, which must still be the instance.
    m_helpTipLabel.reset();
    if (ms_i == this)
        ms_i = nullptr;
}

// Makes a bare manager on first use, without what Start sets up. Code that must not bring one into
// being tests ms_i directly instead.
NewUIScreenManager* NewUIScreenManager::i()
{
    if (ms_i == nullptr)
        ms_i = new NewUIScreenManager;
    return ms_i;
}

bool NewUIScreenManager::Create()
{
    // Only a started manager refuses. A bare one that i() made earlier passes this test and is
    // started below.
    if (ms_i != nullptr && ms_i->m_created)
        return false;
    StringTable::Create();
    i()->Start();
    SharedGraphicFactory::Startup();
    UISoundManager::Startup();
    MainUIImpl::s_activateScreen = ActivateForInterface;
    return true;
}

bool NewUIScreenManager::Destroy()
{
    if (ms_i == nullptr)
        return false;
    // The hook is cleared only while it is still this manager's function, so a replacement set by
    // other code survives.
    if (MainUIImpl::s_activateScreen == ActivateForInterface)
        MainUIImpl::s_activateScreen = nullptr;
    NewUIScreenManager* manager = ms_i;
    // ms_i keeps pointing at the manager during the delete, since its destructor needs the
    // instance; it is cleared only afterwards.
    delete manager;
    ms_i = nullptr;
    ms_mouseInputLock = ms_topLevelElement = ms_focusedElement = nullptr;
    SharedGraphicFactory::Shutdown();
    UISoundManager::Shutdown();
    // The string table is made first in Create and goes last here, after the graphics and sounds.
    StringTable::Destroy();
    return true;
}

// The whole window in fractions, taking the four key bits; the front end's keys run on it.
void NewUIScreenManager::Start()
{
    m_created = true;
    m_helpTipLabel = std::make_unique<NewTextLabel>(nullptr, "UIScreenManager::m_helpTipLabel");
    m_helpTipLabel->SetVisible(false);
    m_renderer = std::make_unique<UIDirectRenderer>();
    m_region = regChildAlloc(nullptr, kRegionId, 0.0f, 0.0f, 1.0f, 1.0f, 0, kRegionFlags, false);
    regSetDisabled(m_region, false);
    regSetVisibility(m_region, true);
    regSiblingMoveToFront(m_region);
    // The bound texts run through the region's Lua function, set before the bindings are run on it.
    regLuaFunction previous = regLuaFunctionSet(m_region, RunBoundText);
    m_feKeys.clear();
    m_feKeys.load(ms_feKeysFile, "fekeys");
    m_hasFrontEndKeys = m_feKeys.size() != 0;
    dbTracefAux("NewUIScreenManager: front end keys read from %s, %u bindings", ms_feKeysFile,
                static_cast<unsigned>(m_feKeys.size()));
    // With no bindings read, the region gets back the Lua function it had before.
    if (m_hasFrontEndKeys)
        m_feKeys.executeBindings(m_region);
    else
        regLuaFunctionSet(m_region, previous);
}

// ---- activation ----

void NewUIScreenManager::ActivateScreen(NewUIScreen* screen, ScreenTransitionType transition)
{
    // Asking for a screen that is already active changes nothing, not even its place in the
    // queues.
    if (screen == nullptr || screen->IsActive())
        return;
    // eTransition replaces the top screen, while ePopup leaves it up. An unknown value is only
    // warned about and then handled like a popup.
    if (transition == eTransition) {
        if (NewUIScreen* top = GetTopLevelScreen())
            DeactivateScreen(top);
    } else if (transition != ePopup) {
        dbTracefAux("Warning: unknown ScreenTransitionType: %d", static_cast<int>(transition));
    }
    // A screen whose root is disabled is not switched on here, yet it is still queued below.
    if (screen->Root()->GetEnabled())
        screen->SetActive(true);
    // Keyboard focus held by another screen is lost to the new one, except when the new one is
    // click-through.
    if (ms_focusedElement != nullptr && ms_focusedElement->GetScreen() != screen &&
        !screen->IsClickThrough()) {
        DropFocus();
    }
    // Erasing before the push keeps the screen in the queue once, at its end. Erasing it from the
    // opposite queue lets the latest request win.
    Erase(m_toActivate, screen);
    m_toActivate.push_back(screen);
    Erase(m_toDeactivate, screen);
}

void NewUIScreenManager::DeactivateScreen(NewUIScreen* screen)
{
    if (screen == nullptr || !screen->IsActive())
        return;
    screen->SetActive(false);
    if (ms_focusedElement != nullptr && ms_focusedElement->GetScreen() == screen) {
        DropFocus();
    }
    Erase(m_toDeactivate, screen);
    m_toDeactivate.push_back(screen);
    Erase(m_toActivate, screen);
    // Input sweeps reach only active screens, so the hover state is ended here. The zeroed record
    // will do, because an exit walk follows m_mouseOver and does not test the position.
    if (screen->Root()->IsMouseOver()) {
        EventInfo zero;
        HandleElementEvent(screen->Root(), EV_MouseExit, zero);
    }
}

// ---- focus, the top-level element, destruction ----

void NewUIScreenManager::SetFocus(InterfaceElement* element)
{
    InterfaceElement* target = element;
    // Climbs to the first ancestor that keeps focus for itself. An element without a parent takes
    // the focus even if its flag is set.
    while (target != nullptr && target->m_giveParentFocus && target->GetParent() != nullptr)
        target = target->GetParent();
    if (target != ms_focusedElement) {
        InterfaceElement* old = ms_focusedElement;
        // Stored before the two events go out, so handlers already see the new focus.
        ms_focusedElement = target;
        if (old != nullptr)
            old->HandleEvent(EV_FocusLost, EventInfo{});
        if (target != nullptr)
            target->HandleEvent(EV_FocusGained, EventInfo{});
    }
    // Runs even when the focus did not change, so the region system's key focus is set again to
    // the screen's first region, or to none.
    NewUIScreen* screen = target != nullptr ? target->GetScreen() : nullptr;
    regKeyFocusRegionSet(screen != nullptr ? screen->GetRegion(0) : nullptr);
}

// Needs a focused element: the pointer is used without a test, and callers check it first.
// Clearing it before the event means the closing SetFocus(nullptr) normally sends no second
// EV_FocusLost and just releases the region's key focus. If the handler gave focus to another
// element, that element loses it again.
void NewUIScreenManager::DropFocus()
{
    InterfaceElement* focused = ms_focusedElement;
    ms_focusedElement = nullptr;
    focused->HandleEvent(EV_FocusLost, EventInfo{});
    SetFocus(nullptr);
}

void NewUIScreenManager::SetTopLevelElement(InterfaceElement* element)
{
    ms_topLevelElement = element;
    // The remembered press is dropped, because HandleElementEvent makes a click only when the
    // release lands on m_pressedElement.
    if (ms_i != nullptr)
        ms_i->m_pressedElement = nullptr;
}

void NewUIScreenManager::OnElementDestruction(InterfaceElement* element)
{
    // This is what stops the event walks now running further up the call stack.
    ++ms_destroyedElements;
    if (ms_mouseInputLock == element)
        ms_mouseInputLock = nullptr;
    if (ms_topLevelElement == element)
        ms_topLevelElement = nullptr;
    if (ms_focusedElement == element)
        SetFocus(nullptr);
    if (ms_i != nullptr && ms_i->m_pressedElement == element)
        ms_i->m_pressedElement = nullptr;
}

// ---- frame ----

void NewUIScreenManager::UpdateFunction(float seconds)
{
    Flush();
    m_isUpdating = true;
    // The fraction is cut off: 0.0167 seconds gives 16 ms. HandleInput still gets the uncut
    // seconds.
    const unsigned int ms = static_cast<unsigned int>(seconds * 1000.0f);
    // A copy, since an Update may activate or close screens and so change the list.
    const std::vector<NewUIScreen*> active = m_activeScreens;
    for (NewUIScreen* screen : active) {
        m_currentScreen = screen;
        // The two passes exclude each other through CallsUpdateWhenInactive, so no screen is
        // updated twice in a frame. The second pass takes every flagged loaded screen, active or
        // not, and ignores whether its root is enabled.
        if (!screen->CallsUpdateWhenInactive() && screen->Root()->GetEnabled())
            screen->Update(ms);
    }
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded) {
        m_currentScreen = screen;
        if (screen->CallsUpdateWhenInactive())
            screen->Update(ms);
    }
    m_currentScreen = nullptr;
    m_isUpdating = false;
    HandleInput(seconds);
    SharedGraphicFactory::Instance()->UpdateAll(ms);
}

Vector_2i NewUIScreenManager::CursorPosition()
{
    float cx = 0.0f, cy = 0.0f;
    if (InputInterface* input = InputInterface::i())
        input->getCursorPosition(cx, cy);
    // The cursor comes as fractions with y growing upwards, and the interface's y grows downwards.
    // For example, (0.25, 0.75) becomes (200, 150). Without an input interface the result is (0,
    // 600).
    return Vector_2i{static_cast<int32_t>(cx * 800.0f), static_cast<int32_t>((1.0f - cy) * 600.0f)};
}

uint32_t NewUIScreenManager::ModifierWord()
{
    InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return 0;
    uint32_t word = 0;
    if (input->keyIsDown(16))
        word = 16;
    // Key 18 replaces 16 rather than joining it, while 17 is combined bitwise: 18 with 17 gives
    // 19.
    if (input->keyIsDown(18))
        word = 18;
    if (input->keyIsDown(17))
        word |= 17;
    return word;
}

void NewUIScreenManager::HandleInput(float seconds)
{
    // Both statics last from frame to frame, so stillness is measured across calls.
    static Vector_2i lastMousePos;
    static float timeMouseHasBeenStill = 0.0f;
    m_inputHandled = false;
    const Vector_2i at = CursorPosition();
    if (at == lastMousePos) {
        // Below one second the time adds up; from then on the tip label is shown at the cursor.
        if (timeMouseHasBeenStill >= 1.0f && m_helpTipLabel != nullptr) {
            m_helpTipLabel->SetVisible(true);
            m_helpTipLabel->Move(at.x, at.y);
        } else {
            timeMouseHasBeenStill += seconds;
        }
    } else {
        timeMouseHasBeenStill = 0.0f;
    }
    lastMousePos = at;

    InputInterface* input = InputInterface::i();
    auto down = [input](int key) { return input != nullptr && input->keyIsDown(key); };
    EventInfo record;
    record.x = at.x;
    record.y = at.y;
    record.modifier = ModifierWord();
    record.buttons = (down(1) ? 1u : 0u) | (down(2) ? 2u : 0u) | (down(4) ? 4u : 0u);
    record.wheelKey = (down(3) ? 3 : 0) | (down(5) ? 5 : 0);
    m_buttonIsDown = down(6) || down(1) || down(4) || down(2);
    // The time is exactly zero after a movement, so a resting mouse sends no move event.
    if (timeMouseHasBeenStill == 0.0f) {
        // A separate copy, because handlers receive the record by reference and could alter what
        // the sweep below uses.
        EventInfo moved = record;
        HandleEvent(EV_MouseMoved, moved);
    }
    // Sent every frame, even with the mouse at rest, so hover follows screens that open or close
    // under it.
    HandleEvent(EV_MouseEnter, record);
    m_lastMousePos = at;
    m_buttonWasDown = m_buttonIsDown;
}

namespace {

// The interface's render state, saved as it is changed and put back in reverse.
class StateSaver {
public:
    StateSaver()
    {
        const BooleanCap caps[] = {5, 6, kCapListEnd};
        gl.ensureCaps(caps, &m_caps);
        m_srcBlend = gl.getSrcBlend();
        m_destBlend = gl.getDestBlend();
        gl.setSrcBlend(772);
        gl.setDestBlend(773);
        m_cap1 = gl.getCap(1);
        m_depthWrite = gl.getDepthWrite();
        m_depthFunc = gl.getDepthFunc();
        gl.setDepthWrite(false);
        gl.setCap(1, false);
        gl.setDepthFunc(ComparisonFunc(513));
        gl.setMatrixMode(MatrixMode(256));
        // Paired with the popMatrix in the destructor, which selects the matrix mode again first
        // in case drawing changed it.
        gl.pushMatrix();
        gl.setIdentity();
        m_vertexColour = gl.getVertexColour();
        m_unitMode = gl.getTextureUnitMode();
        gl.setTextureUnitMode(1281);
    }
    ~StateSaver()
    {
        gl.setVertexColour(m_vertexColour);
        gl.setTextureUnitMode(m_unitMode);
        gl.setMatrixMode(MatrixMode(256));
        gl.popMatrix();
        gl.setDepthWrite(m_depthWrite);
        gl.setCap(1, m_cap1);
        gl.setDepthFunc(m_depthFunc);
        gl.setSrcBlend(m_srcBlend);
        gl.setDestBlend(m_destBlend);
        gl.restoreCaps(&m_caps);
    }
    // A copy would restore the state and pop the matrix a second time.
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

private:
    CapChanges m_caps{};
    unsigned int m_srcBlend = 0, m_destBlend = 0;
    bool m_cap1 = false, m_depthWrite = false;
    ComparisonFunc m_depthFunc{};
    vector4 m_vertexColour;
    unsigned int m_unitMode = 0;
};

}  // namespace

void NewUIScreenManager::DrawFunction()
{
    {
        // The inner block ends the saver's life before the default state is checked at the end.
        StateSaver saved;
        NewUIScreenManager* manager = ms_i;
        if (manager != nullptr) {
            // A bare manager that was never started has no renderer yet, so it is made on the
            // first draw.
            if (manager->m_renderer == nullptr)
                manager->m_renderer = std::make_unique<UIDirectRenderer>();
            RenderUIPrim::SetRenderProxy(manager->m_renderer.get());
            // Screens opened or closed by this frame's input take effect before drawing.
            if (!manager->QueuesEmpty())
                manager->Flush();
            if (!manager->m_activeScreens.empty()) {
                manager->m_renderer->RenderBegin();
                const std::vector<NewUIScreen*> active = manager->m_activeScreens;
                // Drawn from front to back of the list, the reverse of the input order, so the
                // screen painted last is offered input first.
                for (NewUIScreen* screen : active) {
                    manager->m_currentScreen = screen;
                    screen->Draw();
                }
                manager->m_currentScreen = nullptr;
                // Drawn after the screens so that it lies over them, with the whole 800 x 600
                // space as its rectangle. It is skipped when no screen is active.
                if (ms_topLevelElement != nullptr)
                    ms_topLevelElement->Draw2(ms_topLevelElement->GetPosition(), Rect_i{0, 0, 800, 600});
                manager->m_renderer->RenderEnd();
            }
        }
    }
    gl.checkDefaultState("done UI batch", DefaultOpenGLState(2));
}

}  // namespace UI
