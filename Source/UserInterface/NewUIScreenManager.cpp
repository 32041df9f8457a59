/*
 * Runs the interface as one manager object, from setting up its root region, shared line surface
 * and key bindings to tearing them down again. Each frame UpdateFunction applies queued screen
 * changes, updates the screens and then handles the mouse, and DrawFunction draws the active
 * screens with any pop-up on top. Activating or deactivating a screen queues its change of place
 * in the active list for a flush, so walks over the lists work on copies and check membership
 * again. Focus, navigation selection, mouse lock and pop-up are shared static pointers that the
 * input code reads as well.
 */
#include "Source/UserInterface/NewUIScreenManager.h"

#include <algorithm>
#include <optional>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/ScreenListOps.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

using namespace screenlist;

// The element pointers here are borrowed, not owned. OnElementDestruction must be told of each
// element that goes, or they would be left dangling.
InterfaceElement* NewUIScreenManager::ms_focusedElement = nullptr;
InterfaceElement* NewUIScreenManager::ms_mouseInputLock = nullptr;
InterfaceElement* NewUIScreenManager::ms_topLevelElement = nullptr;
Vector_2i NewUIScreenManager::ms_topLevelElemOfs;
InterfaceElement* NewUIScreenManager::ms_UINavSelectedElement = nullptr;
// Says that the focused element wants typed characters and not just keys. SetFocusElement reads it
// after the focus handlers have run and clears it when nothing is focused.
bool NewUIScreenManager::m_focusedAsText = false;
const char* NewUIScreenManager::ms_feKeysFile = "locale:scripts\\keybindings.lua";

// Interface frames drawn so far; anchors count their notifications per drawn frame.
unsigned int g_frameCounter = 0;
// Start fills the lines entry and Stop destroys it and marks it invalid, so a later Start loads it
// afresh.
dynHandle nui_surfTable[UI_Surface_TableSize];

NewUIScreenManager* NewUIScreenManager::i()
{
    // Never destroyed: elements and screens held in static storage still reach it while the
    // program ends.
    static NewUIScreenManager* manager = new NewUIScreenManager;
    return manager;
}

uint32_t NewUIScreenManager::FrameCounter() { return g_frameCounter; }

dynHandle* NewUIScreenManager::GetUISurface(int surface)
{
    // An index outside the table gives null, so callers have to test the result.
    return surface >= 0 && surface < UI_Surface_TableSize ? &nui_surfTable[surface] : nullptr;
}

// ---- life cycle ----

bool NewUIScreenManager::Create()
{
    NewUIScreenManager* self = i();
    // Start sets this flag and Stop clears it. A second Create returns false and changes nothing,
    // while Create after Destroy works again.
    if (self->m_created)
        return false;
    StringTable::Create();
    self->RefreshWindowSize();
    // SetWindowSize sets up the sectors only when the size changes, so this call covers a start
    // where the size stayed the same or there is no graphics device.
    InitSectors();
    self->Start();
    UISoundManager::Startup();
    SharedGraphicFactory::Startup();
    return true;
}

bool NewUIScreenManager::Destroy()
{
    NewUIScreenManager* self = i();
    if (!self->m_created)
        return false;
    // The screens go first, while the sounds, shared graphics and strings they may use in their
    // destructors still exist.
    self->Stop();
    UISoundManager::Shutdown();
    SharedGraphicFactory::Shutdown();
    StringTable::Destroy();
    return true;
}

void NewUIScreenManager::Start()
{
    m_created = true;
    m_shuttingDown = false;
    // The region spans the whole window in fractions, from 0 to 1 both ways.
    m_rootRegion = regChildAlloc(nullptr, this, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x78000, "UIRootRegion", false);
    regSetDisabled(m_rootRegion, false);
    regSetVisibility(m_rootRegion, true);
    if (!nui_surfTable[UI_Surface_Lines].isValid())
        nui_surfTable[UI_Surface_Lines] = GFX_surfInstanceCreate(GFX_surfLoad("ui_lines", false));
    // The interface lies over the game: its screens are offered input before the game's regions.
    regSiblingMoveToFront(m_rootRegion);
    m_feKeyBindings.clear();
    m_feKeyBindings.load(ms_feKeysFile, "fekeys");
    // An empty or absent set of bindings leaves the root region without a Lua function.
    if (m_feKeyBindings.size() != 0) {
        regLuaFunctionSet(m_rootRegion, [](region*, const std::string& text) {
            if (!text.empty())
                RunLuaString(text);
        });
        m_feKeyBindings.executeBindings(m_rootRegion);
    }
    LoadAnchorFiles();
}

void NewUIScreenManager::Stop()
{
    m_shuttingDown = true;
    // Screens still queued for loading are the manager's as well (a deleted screen takes itself
    // out of the lists, so the queue is walked as it was).
    const std::vector<NewUIScreen*> queued = std::move(m_toLoad);
    m_toLoad.clear();
    // A queued screen that is also loaded is left for the next loop, so no screen is deleted
    // twice. One the manager does not own is only dropped from the queue.
    for (NewUIScreen* screen : queued)
        if (!Contains(m_loadedScreens, screen) && Contains(m_ownedScreens, screen)) {
            Erase(m_ownedScreens, screen);
            delete screen;
        }
    while (!m_loadedScreens.empty()) {
        NewUIScreen* screen = m_loadedScreens.front();
        // The screen leaves the lists before it is deleted, so the loop moves on whatever its
        // destructor does to them.
        m_loadedScreens.erase(m_loadedScreens.begin());
        Erase(m_activeScreens, screen);
        if (Contains(m_ownedScreens, screen)) {
            Erase(m_ownedScreens, screen);
            delete screen;
        } else if (screen->IsActive()) {
            // Screens owned by others outlive the manager's run, so they are switched off instead
            // of deleted.
            screen->SetActive(false);
        }
    }
    for (NewUIScreen* screen : m_activeScreens)
        if (screen->IsActive())
            screen->SetActive(false);
    m_ownedScreens.clear();
    m_activeScreens.clear();
    m_toActivate.clear();
    m_toDeactivate.clear();
    m_toUnload.clear();
    m_stateStack.clear();
    m_feKeyBindings.clear();
    // Active screens have their input regions in the region tree, so the root goes only after they
    // have been deleted or deactivated.
    if (m_rootRegion != nullptr)
        regRegionDelete(m_rootRegion);
    m_rootRegion = nullptr;
    m_anchors.clear();
    if (nui_surfTable[UI_Surface_Lines].isValid())
        GFX_surfInstanceDestroy(&nui_surfTable[UI_Surface_Lines]);
    nui_surfTable[UI_Surface_Lines] = kInvalidHandle;
    m_currentScreen = nullptr;
    m_pressedElement = nullptr;
    // The statics are cleared directly and not through SetFocusElement or SetUINavSelectedElement,
    // whose events would go to elements that may already be deleted.
    ms_mouseInputLock = nullptr;
    ms_topLevelElement = nullptr;
    ms_topLevelElemOfs = Vector_2i{};
    ms_focusedElement = nullptr;
    ms_UINavSelectedElement = nullptr;
    m_focusedAsText = false;
    m_isUpdating = m_isFlushing = m_mouseOverUI = m_customCursorSet = false;
    ResetHelpTip();
    m_created = false;
    m_shuttingDown = false;
}

// ---- activation ----

void NewUIScreenManager::ActivateScreen(NewUIScreen* screen, ScreenTransitionType transition)
{
    if (screen == nullptr)
        return;
    if (screen->IsActive()) {
        // The flush moves it to the top again.
        m_toActivate.push_back(screen);
        // The screen's own remembered selection becomes the current one again. The transition is
        // not looked at for a screen that is already active.
        SetUINavSelectedElement(screen->NavSelected());
        return;
    }
    if (transition == ST_Replace) {
        if (NewUIScreen* top = GetTopLevelScreen())
            DeactivateScreen(top);
    } else if (transition != ST_Add) {
        dbTracefAux("Warning: unknown ScreenTransitionType: %d", static_cast<int>(transition));
    }
    // A screen with a disabled root is not made active here, yet it is still queued below.
    if (screen->Root()->GetEnabled())
        screen->SetActive(true);
    // A click-through screen takes no input, so it leaves focus and navigation where they are. Any
    // other screen takes them away from elements of other screens.
    if (!screen->IsClickThrough()) {
        if (ms_focusedElement != nullptr && ms_focusedElement->GetScreen() != screen) {
            ms_focusedElement->HandleEvent(EV_FocusLost, EventInfo{});
            SetFocusElement(nullptr);
        }
        if (ms_UINavSelectedElement != nullptr && ms_UINavSelectedElement->GetScreen() != screen) {
            ms_UINavSelectedElement->HandleEvent(EV_NavDeselect, EventInfo{});
            SetUINavSelectedElement(nullptr);
        }
    }
    // Erasing first keeps one entry, placed last. The latest request wins: deactivating and then
    // activating a screen before a flush leaves it only in the activation queue.
    Erase(m_toActivate, screen);
    m_toActivate.push_back(screen);
    Erase(m_toDeactivate, screen);
}

void NewUIScreenManager::DeactivateScreen(NewUIScreen* screen)
{
    if (screen == nullptr || !screen->IsActive())
        return;
    // The state changes before the focus and navigation events go out, so their handlers already
    // see the screen as inactive.
    screen->SetActive(false);
    if (ms_focusedElement != nullptr && ms_focusedElement->GetScreen() == screen) {
        ms_focusedElement->HandleEvent(EV_FocusLost, EventInfo{});
        SetFocusElement(nullptr);
    }
    if (ms_UINavSelectedElement != nullptr && ms_UINavSelectedElement->GetScreen() == screen) {
        ms_UINavSelectedElement->HandleEvent(EV_NavDeselect, EventInfo{});
        SetUINavSelectedElement(nullptr);
    }
    Erase(m_toDeactivate, screen);
    m_toDeactivate.push_back(screen);
    Erase(m_toActivate, screen);
    // An inactive screen is no longer walked by HandleInput, so the mouse has to be taken off its
    // elements here.
    screen->Root()->Hide_DeepMouseExit(false, nullptr);
}

// ---- focus and navigation ----

void NewUIScreenManager::SetFocusElement(InterfaceElement* element)
{
    // Focus climbs as long as an element passes it on and has a parent. If a label passes it on
    // and its panel does not, the panel is focused; a root keeps it even with the flag set.
    InterfaceElement* target = element;
    while (target != nullptr && target->m_giveParentFocus && target->GetParent() != nullptr)
        target = target->GetParent();
    if (target != ms_focusedElement) {
        InterfaceElement* old = ms_focusedElement;
        // The new target is stored before either handler runs, so a handler asking for the focused
        // element sees the new one, and setting the same target again sends no second pair of
        // events.
        ms_focusedElement = target;
        if (old != nullptr)
            old->HandleEvent(EV_FocusLost, EventInfo{});
        // A text input asks for text from its own focus handler, and gets it from this call.
        if (target != nullptr)
            target->HandleEvent(EV_FocusGained, EventInfo{});
    }
    CoreInput* input = CoreInput::i();
    if (ms_focusedElement != nullptr) {
        if (m_focusedAsText && input != nullptr)
            input->KeyTextCBSet(&NewUIScreenManager::FocusedTextCB, 0);
    } else {
        m_focusedAsText = false;
        if (input != nullptr)
            input->KeyTextCBClear();
    }
    // The static is read again instead of the local target, because a focus handler may have moved
    // the focus. An element without a screen clears the region's key focus.
    NewUIScreen* screen = ms_focusedElement != nullptr ? ms_focusedElement->GetScreen() : nullptr;
    regKeyFocusRegionSet(screen != nullptr ? screen->Region() : nullptr);
}

void NewUIScreenManager::FocusedTextCB(int key, int character, int)
{
    // The callback may still arrive after the focus has gone, hence both tests. The element takes
    // the character first and the key second, the reverse of the order received here.
    if (m_focusedAsText && ms_focusedElement != nullptr)
        ms_focusedElement->OnTextEntry(character, key);
}

void NewUIScreenManager::SetUINavSelectedElement(InterfaceElement* element)
{
    if (element == ms_UINavSelectedElement)
        return;
    InterfaceElement* old = ms_UINavSelectedElement;
    // Stored before the handlers run, so a nested call with the same element ends at the test
    // above instead of recursing.
    ms_UINavSelectedElement = element;
    if (old != nullptr) {
        old->Deselect();
        old->HandleEvent(EV_NavDeselect, EventInfo{});
    }
    if (element != nullptr) {
        element->Select();
        element->HandleEvent(EV_NavSelect, EventInfo{});
        // The screen remembers its own selection, which ActivateScreen reads back through
        // NavSelected when the screen is activated while already active.
        if (NewUIScreen* screen = element->GetScreen())
            screen->SetUINavSelectedLocalElement(element);
    }
}

void NewUIScreenManager::OnElementDestruction(InterfaceElement* element)
{
    // WalkUp and BubbleEventWorker compare this count before and after a handler, and stop
    // climbing when it has changed, since the element they hold may be gone.
    ++m_destroyedElements;
    if (ms_mouseInputLock == element)
        ms_mouseInputLock = nullptr;
    if (ms_topLevelElement == element)
        ms_topLevelElement = nullptr;
    if (ms_focusedElement == element)
        SetFocusElement(nullptr);
    if (ms_UINavSelectedElement == element)
        SetUINavSelectedElement(nullptr);
    if (m_pressedElement == element)
        m_pressedElement = nullptr;
    ForgetTipElement(element);
    for (NewUIScreen* screen : m_loadedScreens)
        screen->ForgetElement(element);
    // Anchors list the elements watching them, and an entry left behind would be a dangling
    // pointer.
    for (auto& entry : m_anchors)
        Erase(entry.second->watchers, element);
}

void NewUIScreenManager::SetTopLevelElement(InterfaceElement* element, Vector_2i offset)
{
    ms_topLevelElement = element;
    ms_topLevelElemOfs = offset;
    // Forgetting the press keeps the release that follows from making a click on an element
    // pressed before the pop-up changed.
    m_pressedElement = nullptr;
}

// ---- frame ----

void NewUIScreenManager::FlushTextAndLayout()
{
    for (NewUIScreen* screen : m_loadedScreens)
        screen->FlushTextAndLayout();
}

void NewUIScreenManager::UpdateFunction(float seconds)
{
    if (CoreInput* input = CoreInput::i()) {
        // 0 in the front end (no in-game interface), 1 in a game, 2 while its sensors view is shown.
        int mode = 0;
        if (MainUI::isCreated())
            mode = SensorsManager::isEnabled() ? 2 : 1;
        input->UpdateFrame(seconds, mode);
    }
    Flush();
    RefreshWindowSize();
    m_isUpdating = true;
    // The fraction is cut off, not rounded: 0.0167 s gives 16 ms.
    const unsigned int ms = static_cast<unsigned int>(static_cast<int>(1000.0f * seconds));
    // A screen's update may queue changes of the lists; those wait for the next flush, but a
    // screen deleted meanwhile (by its owner) is not updated.
    const std::vector<NewUIScreen*> active = m_activeScreens;
    for (NewUIScreen* screen : active) {
        if (!Contains(m_activeScreens, screen))
            continue;
        m_currentScreen = screen;
        // Screens that also update while inactive are left to the loop below, so none is updated
        // twice in a frame. That loop covers loaded screens whether active or not, and does not
        // ask whether the root is enabled.
        if (!screen->CallsUpdateWhenInactive() && screen->Root()->GetEnabled())
            screen->Update(ms);
    }
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded) {
        if (!Contains(m_loadedScreens, screen))
            continue;
        m_currentScreen = screen;
        if (screen->CallsUpdateWhenInactive())
            screen->Update(ms);
    }
    m_currentScreen = nullptr;
    m_isUpdating = false;
    HandleInput(seconds);
    SharedGraphicFactory::Instance()->UpdateAll(ms);
}

namespace {

// The interface's drawing over the frame: its render state (no culling, alpha blending, no depth
// writes, a depth test that always passes), both matrices and the frame's sub-views are taken for
// the draw and given back whatever path the draw takes.
class InterfaceDrawScope {
public:
    // The mask and the current sub-view are read here, before Begin replaces them.
    InterfaceDrawScope() : m_previousMask(GFX_subviewsGetMask()), m_previousCurrent(GFX_subviewsGetCurrent())
    {
        m_previousState.mask = STATE_Cull | STATE_BlendOps | STATE_DepthWrite | STATE_DepthFunc;
        m_previousState.cull = CULL_None;
        // The drawing is weighted by its alpha and what lies beneath by the rest: at an alpha of
        // 0.25, a quarter of the interface colour and three quarters of the game's.
        m_previousState.blendOps[0] = BLEND_SrcAlpha, m_previousState.blendOps[1] = BLEND_SrcAlpha;
        m_previousState.blendOps[2] = BLEND_InvSrcAlpha, m_previousState.blendOps[3] = BLEND_InvSrcAlpha;
        m_previousState.depthWrite = 0;
        m_previousState.depthFunc = DEPTH_Always;
        // The query hands back the values the fields had.
        GFX_globalSetState(&m_previousState, true);
        m_previousType = GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
    }
    // Undoes the constructor in reverse, model-view before projection, so each pop meets the stack
    // it was pushed on. The matrix type is put back only after both pops.
    ~InterfaceDrawScope()
    {
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
        GFX_matrixSetType(m_previousType);
        GFX_subviewsApplyMask(m_previousMask);
        if (m_previousCurrent >= 0)
            GFX_subviewsSetCurrent(m_previousCurrent, false);
        GFX_globalSetState(&m_previousState, false);
    }
    // A copy would pop the matrices and restore the state a second time.
    InterfaceDrawScope(const InterfaceDrawScope&) = delete;
    InterfaceDrawScope& operator=(const InterfaceDrawScope&) = delete;

    // The interface's sub-views and the (0, 1, 0, 1) projection over them; their count.
    static int Begin()
    {
        // Kept apart from the constructor because DrawFunction may still return in between. It
        // must run only while a scope object lives, since it overwrites the matrices and mask
        // which that object restores.
        const int count = GFX_subviewsApplyMask(SUBVIEW_Interface);
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixSetIdentity();
        GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixSetIdentity();
        return count;
    }

private:
    contextState m_previousState;
    int m_previousMask;
    int m_previousCurrent;
    matrixType m_previousType = MATRIX_ModelView;
};

}  // namespace

void NewUIScreenManager::DrawFunction()
{
    if (!Cursor::renderHUD)
        return;
    // The interface draws over the whole window in screen units (0 to 1 from the bottom left).
    // Without a graphics device (tools and tests that drive the screens alone) the screens are
    // still walked, with nothing of the device touched.
    int deviceW = 0, deviceH = 0;
    GFX_displayGetDeviceDims(deviceW, deviceH);
    const bool device = deviceW > 0 && deviceH > 0;
    // Declared at function level so that the state is given back on each return below, including
    // the one for an empty screen list.
    std::optional<InterfaceDrawScope> scope;
    if (device)
        scope.emplace();
    // Handling input after the update may have queued changes, and flushing here lets them show in
    // this same frame.
    if (!QueuesEmpty())
        Flush();
    if (m_activeScreens.empty())
        return;
    // Frames without an active screen have returned already and are not counted.
    ++g_frameCounter;
    // Without a device the count is taken as 1, so the tests for available sub-views below still
    // let the screens be walked.
    const int subviews = device ? InterfaceDrawScope::Begin() : 1;
    const auto selectSubview = [device] {
        if (device)
            GFX_subviewsSetCurrent(0, false);
    };
    const std::vector<NewUIScreen*> active = m_activeScreens;
    bool preFrameDone = false;
    // The first pass draws the screens marked m_preUI and the second the others. The pre-frame
    // call is made once at most, and only when a marked screen is about to be drawn.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && device)
            RenderUIPrim::RenderUIStartFrame();
        for (NewUIScreen* screen : active) {
            if (screen->m_preUI != (pass == 0) || !Contains(m_activeScreens, screen) || subviews <= 0)
                continue;
            // Selected again for each screen, so a draw that switched sub-views does not affect
            // the next one.
            selectSubview();
            if (pass == 0 && !preFrameDone && device) {
                RenderUIPrim::RenderUIPreFrame();
                preFrameDone = true;
            }
            m_currentScreen = screen;
            screen->Draw();
            m_currentScreen = nullptr;
        }
    }
    // Drawn after both passes so that the pop-up covers every screen, matching HandleInput, which
    // tests it before them.
    if (ms_topLevelElement != nullptr && subviews > 0) {
        const Rect_i sector = GetSectorRect(ms_topLevelElement->Layout().sector);
        selectSubview();
        ms_topLevelElement->DoRender(ms_topLevelElemOfs, sector, 1);
    }
    if (device)
        RenderUIPrim::RenderUIStopFrame();
}

// ---- window ----

void NewUIScreenManager::SetWindowSize(int width, int height)
{
    // UpdateFunction comes here each frame through RefreshWindowSize, so the sectors are worked
    // out again only on a real change.
    if (width == m_windowW && height == m_windowH)
        return;
    m_windowW = width;
    m_windowH = height;
    InitSectors();
}

void NewUIScreenManager::RefreshWindowSize()
{
    // Without a graphics device the size set by the owner (a test, a tool) stays.
    int deviceW = 0, deviceH = 0;
    GFX_displayGetDeviceDims(deviceW, deviceH);
    if (deviceW <= 0 || deviceH <= 0)
        return;
    const int w = static_cast<int>(gameRendererGetWidth()), h = static_cast<int>(gameRendererGetHeight());
    // A size of zero is ignored and the last good one stays in use.
    if (w > 0 && h > 0)
        SetWindowSize(w, h);
}

}  // namespace UI
