/*
 * Builds a screen from a section of a Lua file as a tree of elements under one root, then keeps
 * that tree laid out, updated, drawn and open to input. Update runs the screen's script, then the
 * elements' handlers, then the layout; when the root's rectangle changes, the input region is
 * built anew to match. Draw replays the primitives of an earlier frame as long as they still hold,
 * and records them again otherwise. The two region callbacks at the end turn window fractions into
 * pixels: one finds the element under the cursor, the other sends the event to it through the
 * manager.
 */
#include "Source/UserInterface/NewUIScreen.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

NewUIScreen::NewUIScreen(const char* name) : m_name(name != nullptr ? name : "") { Init(); }

void NewUIScreen::Init()
{
    m_root = new NewFrame(nullptr, "NewUIScreen::m_rootElement");
    // Until the file says otherwise ("size", "Layout", "RootElementSettings") the root fills its
    // sector: a root of no size would clip away and never hit its children.
    m_root->Layout().size = Vector_2Rel{1.0f, 1.0f, REL_Scr, REL_Scr};
    m_region = nullptr;
    m_preUI = false;
    // Sizes no real rectangle has, so the first DoLayout differs from them, lays out everything,
    // builds the region and runs the resize script.
    m_laidOut[0] = m_laidOut[1] = -1;
    m_rootRect = Rect_i{0, 0, -1, -1};
    // Hit testing compares an element's screen with the screen asked, so the root has to know its
    // screen.
    m_root->SetParentNewUIScreen(this);
}

NewUIScreen::~NewUIScreen()
{
    // The region carries this screen as its user data, so it goes first, before a callback could
    // reach a screen half torn down.
    if (m_region != nullptr)
        regRegionDelete(m_region);
    m_region = nullptr;
    NewUIScreenManager* manager = NewUIScreenManager::i();
    manager->RemoveScreen(this);
    InterfaceElement* root = m_root;
    // Cleared before the delete, so that FindElement, called while the elements are being
    // destroyed, finds nothing instead of walking a dying tree.
    m_root = nullptr;
    delete root;
}

Rect_i NewUIScreen::SectorRect() const { return NewUIScreenManager::i()->GetSectorRect(m_root->Layout().sector); }

void NewUIScreen::ReadSection(LuaConfig& config)
{
    m_hotKeys.load(config, "Hotkeys");
    bool flag = false;
    // The setting is static and shared by the graphics of all screens. It is switched for as long
    // as this section's elements are read and put back at the end, or the next screen loaded would
    // inherit it.
    bool previousUV = Graphic::m_usePixelUVCoords;
    const bool pixelUV = ReadBool(config, "pixelUVCoords", flag);
    if (pixelUV)
        Graphic::SetUsePixelUVCoords(flag);
    ReadBool(config, "claimMousePress", m_claimMousePress);
    ReadBool(config, "preUI", m_preUI);
    if (IsTable(config, "RootElementSettings")) {
        config.PushTable("RootElementSettings");
        // Read into a temporary frame and then assigned, so the root stays the same object and
        // pointers to it remain good.
        NewFrame settings(config);
        config.PopTable();
        *m_root = settings;
    }
    if (IsTable(config, "size")) {
        config.PushTable("size");
        float v[4] = {0, 0, 0, 0};
        const char* keys[4] = {"1", "2", "3", "4"};
        for (int i = 0; i < 4; ++i)
            ReadFloat(config, keys[i], v[i]);
        config.PopTable();
        UILayout& l = m_root->Layout();
        // The four numbers are pixels of an 800 by 600 design, stored as fractions: 80, 60, 400,
        // 300 gives position 0.1, 0.1 and size 0.5, 0.5. Only the values are replaced here; the
        // units stay as they were.
        l.position.x = v[0] / 800.0f, l.position.y = v[1] / 600.0f;
        l.size.x = v[2] / 800.0f, l.size.y = v[3] / 600.0f;
    }
    ReadString(config, "stylesheet", m_styleSheet, 254);
    ReadString(config, "onUpdate", m_onUpdate, 1u << 20);
    ReadString(config, "onShow", m_onShow, 1u << 20);
    ReadString(config, "onHide", m_onHide, 1u << 20);
    ReadString(config, "onDraw", m_onDraw, 1u << 20);
    ReadString(config, "onResize", m_onResize, 1u << 20);
    // The script runs at once, before the children below are created, so it cannot look them up
    // yet.
    if (ReadString(config, "onLoad", m_onLoad, 1u << 20))
        RunLuaString(m_onLoad);
    ReadString(config, "nextScreen", m_nextScreen, 255);
    ReadString(config, "previousScreen", m_previousScreen, 255);
    ReadString(config, "soundOnShow", m_soundOnShow, 255);
    ReadString(config, "soundOnHide", m_soundOnHide, 255);
    ReadBool(config, "callUpdateWhenInactive", m_callUpdateWhenInactive);
    ReadBool(config, "clickThrough", m_clickThrough);
    // Read after RootElementSettings and size, so what it sets overrides both.
    if (IsTable(config, "Layout")) {
        config.PushTable("Layout");
        m_root->Layout().Load(config);
        config.PopTable();
    }
    if (ReadBool(config, "eventOpaque", flag))
        m_root->m_eventOpaque = flag;
    m_root->LoadJustChildren(config);
    OnLoad(config);
    std::string name;
    // The buttons can be looked up only once the children exist. A name given in the file is
    // final: if no element bears it, the button is null and the usual names are not tried.
    if (ReadString(config, "UINavAcceptButton", name, 255))
        m_acceptButton = m_root->FindNamedElement(name.c_str());
    else
        m_acceptButton = m_root->FindNamedElement("m_btnAccept");
    if (ReadString(config, "UINavCancelButton", name, 255)) {
        m_cancelButton = m_root->FindNamedElement(name.c_str());
    } else {
        m_cancelButton = m_root->FindNamedElement("m_btnCancel");
        if (m_cancelButton == nullptr)
            m_cancelButton = m_root->FindNamedElement("m_btnBack");
    }
    ReadString(config, "UINavDefaultSelectedElementName", m_defaultSelectedName, 255);
    ReadBool(config, "UINavReloadSelectedOnFocus", m_reloadSelectedOnFocus);
    if (pixelUV)
        Graphic::SetUsePixelUVCoords(previousUV);
}

bool NewUIScreen::Load(const char* file, const char* section, bool callPostLoad)
{
    LuaUserInterface::instance();
    LuaConfig config("uiscreen");
    config.RegisterLibrary("luauserinterface");
    OnPreLoadFile(config);
    // The key names must be defined before the file runs, since its tables may use them.
    KeyBindingList::BindKeyDefines(config);
    if (!config.LoadFile(file)) {
        dbWarningfAux(0, "Screen file %s could not be loaded for section %s", file, section);
        return false;
    }
    // A missing section only warns: the root then has no children from the file, and Load still
    // goes on to lay it out and return true.
    if (config.GetType(section) != LuaConfig::LT_Table) {
        dbWarningfAux(0, "Section name %s does not exist for lua script file %s", section, file);
    } else {
        OnPreLoad(config);
        config.PushTable(section);
        ReadSection(config);
        config.PopTable();
    }
    m_fileName = file;
    const Rect_i sector = SectorRect();
    const float scale = 1.0f;
    // Laid out before OnPostLoad, so that the hook already finds the elements' rectangles.
    m_root->DoLayout(&sector, &scale, 3);
    if (callPostLoad)
        OnPostLoad();
    return true;
}

void NewUIScreen::DoLayout(const Rect_i& rect, bool)
{
    // Only a new size marks the whole root for layout; a sector that merely moved reaches it
    // through the rectangle passed below.
    if (rect.width != m_laidOut[0] || rect.height != m_laidOut[1]) {
        m_laidOut[0] = rect.width, m_laidOut[1] = rect.height;
        m_root->AddLayoutStatus(3);
    }
    const float scale = 1.0f;
    m_root->DoLayout(&rect, &scale, 0);
    const Rect_i outer = m_root->Layout().outerRect;
    // The input region is a copy of the root's rectangle, so it is rebuilt when that changes, and
    // before the resize hook and script run.
    if (outer != m_rootRect) {
        RebuildRegion();
        OnResize(Size{outer.width, outer.height});
        RunLuaString(m_onResize);
        m_rootRect = outer;
    }
}

void NewUIScreen::RebuildRegion()
{
    // The keyboard goes to the region with the key focus: a screen whose region is rebuilt (a new
    // layout after activation, a resize) while one of its elements has the focus keeps it, or the
    // focused field would keep its text but hear no Enter, Escape or Backspace.
    const bool hadKeyFocus = m_region != nullptr && regKeyFocusRegion() == m_region;
    if (m_region != nullptr)
        regRegionDelete(m_region);
    m_region = nullptr;
    // A hidden or click-through screen has no region at all and so receives no input; its old one
    // is already gone here.
    if (m_clickThrough || !m_active)
        return;
    ++m_regionRebuilds;
    int W = 0, H = 0;
    NewUIScreenManager::i()->GetWindowSize(W, H);
    const Rect_i& o = m_root->Layout().outerRect;
    // A window size of zero is taken as 1 to avoid dividing by zero.
    const float fw = static_cast<float>(W > 0 ? W : 1), fh = static_cast<float>(H > 0 ? H : 1);
    // Regions count in window fractions from the bottom left, layouts in pixels from the top left.
    // In a window of 800 by 600, a root at 200, 60 of size 400 by 300 gives x 0.25, y 1 - 360 /
    // 600 = 0.4, width 0.5 and height 0.5.
    m_region = regChildAlloc(NewUIScreenManager::i()->RootRegion(), this, static_cast<float>(o.x) / fw,
                             1.0f - static_cast<float>(o.y + o.height) / fh, static_cast<float>(o.width) / fw,
                             static_cast<float>(o.height) / fh, 0, 0x1FFFFFFFu, m_name.c_str(), false);
    regFunctionSet(m_region, &NewUIScreenRegionCB);
    regHitTestSet(m_region, &NewUIScreenRegionHitCB);
    regSetDisabled(m_region, false);
    regSetVisibility(m_region, true);
    regLuaFunctionSet(m_region, &NewUIScreenRegionLuaCB);
    // The bindings are made on a region, so each new region needs them again.
    if (m_hotKeys.size() != 0)
        m_hotKeys.executeBindings(m_region);
    if (hadKeyFocus)
        regKeyFocusRegionSet(m_region);
}

InterfaceElement* NewUIScreen::FindElement(unsigned long long id) { return m_root != nullptr ? m_root->FindElement(id) : nullptr; }

void NewUIScreen::SetActive(bool active)
{
    // A repeated call ends here, so the sound, the script and OnActivate come once per change.
    if (m_active == active)
        return;
    // Set before the region is rebuilt, because RebuildRegion makes one only for an active screen;
    // when hiding, the same call just removes it.
    m_active = active;
    const std::string& sound = active ? m_soundOnShow : m_soundOnHide;
    if (!sound.empty())
        UISoundManager::Instance()->PlaySoundA(sound.c_str());
    RunLuaString(active ? m_onShow : m_onHide);
    if (active) {
        const Rect_i sector = SectorRect();
        const float scale = 1.0f;
        // A full layout against the current sector, so that the region built below gets the
        // rectangle the screen is shown with.
        m_root->DoLayout(&sector, &scale, 3);
        m_root->AnimState_RecurseClear();
        m_root->Anchor_DeepRefresh();
    }
    RebuildRegion();
    // Once per change, and only now that the screen is laid out and has its input region: a
    // screen counts, toggles or remembers what was there before on this call (a menu that shows
    // the cursor and hides it again on closing), and the keyboard focus it takes reaches it.
    OnActivate(active);
    if (active) {
        if ((m_navSelected == nullptr || m_reloadSelectedOnFocus) && !m_defaultSelectedName.empty()) {
            if (InterfaceElement* e = m_root->FindNamedElement(m_defaultSelectedName.c_str()))
                m_navSelected = e;
        } else if (m_navSelected != nullptr) {
            NewUIScreenManager::i()->SetUINavSelectedElement(m_navSelected);
        }
    }
    // There is no region after hiding or for a click-through screen, hence the test.
    if (m_claimMousePress && m_region != nullptr)
        regClaimMousePress(m_region);
}

void NewUIScreen::Update(unsigned int ms)
{
    RunLuaString(m_onUpdate);
    UpdateChildren(m_root, ms);
    // Last, so that whatever the script and the handlers changed is laid out in the same update.
    DoLayout(SectorRect(), false);
}

void NewUIScreen::UpdateChildren(InterfaceElement* element, unsigned int ms)
{
    // A disabled or hidden element stops the walk for everything below it as well. With
    // m_mustUpdate it goes on, but each child is then tested by its own state.
    if ((!element->GetEnabled() || !element->GetVisible()) && !element->m_mustUpdate)
        return;
    // Only the event is saved here; the children are visited all the same, as they may have
    // something to update.
    if (!element->UpdatesNothing()) {
        EventInfo info;
        info.elapsed = ms;
        element->HandleEvent(EV_Update, info);
    }
    if (element->GetChildren().empty())
        return;
    // A handler may add or remove children while they update: walk the list as it was.
    const std::vector<InterfaceElement*> children = element->GetChildren();
    for (InterfaceElement* child : children)
        UpdateChildren(child, ms);
}

void NewUIScreen::Draw()
{
    // Runs on every draw, also when the picture is replayed, and comes first, so that a change it
    // makes can still invalidate the recording.
    RunLuaString(m_onDraw);
    const Rect_i sector = SectorRect();
    m_drewRetained = ReplayRetained(sector);
    if (m_drewRetained)
        return;
    m_retained.entries.clear();
    m_retained.retainable = true;
    m_retainedPrimitives.clear();
    // Both recordings run side by side: this one notes what the elements say about their drawing,
    // the capture below keeps the primitives. The pointer is static and must be cleared after the
    // draw, or other drawing would be added to this screen's record.
    InterfaceElement::ms_drawRecording = &m_retained;
    RenderUIPrim::BeginCapture(&m_retainedPrimitives);
    m_root->DoRender(Vector_2i{0, 0}, sector, 1);
    const bool complete = RenderUIPrim::EndCapture();
    InterfaceElement::ms_drawRecording = nullptr;
    // Reusable only if the capture is complete and no element ruled out keeping its drawing.
    m_retainedValid = complete && m_retained.retainable;
    // Read after drawing, so that a generation raised by the drawing itself does not discard the
    // new recording on the next frame.
    m_retainedGeneration = InterfaceElement::ms_drawGeneration;
    m_retained.frame = static_cast<int32_t>(NewUIScreenManager::FrameCounter());
    m_retainedSector = sector;
}

bool NewUIScreen::ReplayRetained(const Rect_i& sector)
{
    // The plain comparisons come first; the recorded entries are checked only if these agree.
    if (!m_retainedValid || m_retainedGeneration != InterfaceElement::ms_drawGeneration || sector != m_retainedSector)
        return false;
    if (!InterfaceElement::StillDrawnAsRecorded(m_retained, static_cast<int32_t>(NewUIScreenManager::FrameCounter())))
        return false;
    RenderUIPrim::Replay(m_retainedPrimitives);
    return true;
}

void NewUIScreen::OnFocus(bool gained)
{
    if (!gained)
        return;
    // The default selection replaces the remembered one only if the screen asks for that and the
    // element is found.
    if (m_reloadSelectedOnFocus && !m_defaultSelectedName.empty())
        if (InterfaceElement* e = m_root->FindNamedElement(m_defaultSelectedName.c_str()))
            m_navSelected = e;
    NewUIScreenManager::i()->SetUINavSelectedElement(m_navSelected);
}

void NewUIScreen::OnUINavAccept()
{
    // A click without a mouse: position zero and a default button.
    if (m_acceptButton != nullptr)
        m_acceptButton->Click(Vector_2i{0, 0}, MouseButton{});
}

void NewUIScreen::OnUINavCancel()
{
    if (m_cancelButton != nullptr)
        m_cancelButton->Click(Vector_2i{0, 0}, MouseButton{});
}

void NewUIScreen::SetUINavSelectedLocalElement(InterfaceElement* element)
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    // An inactive screen keeps its remembered selection.
    if (m_active)
        m_navSelected = element;
    if (manager->GetUINavSelectedElement() != m_navSelected)
        manager->SetUINavSelectedElement(element);
}

void NewUIScreen::FlushTextAndLayout()
{
    struct Walk {
        static void Below(InterfaceElement* e)
        {
            for (InterfaceElement* c : e->GetChildren()) {
                c->FlushLayoutAndText();
                Below(c);
            }
        }
    };
    // Starts below the root, whose own text and layout are not flushed; the local struct is there
    // because the walk has to call itself.
    Walk::Below(m_root);
}

vector2 NewUIScreen::GetCurrentMousePosition()
{
    const vector2 p = Cursor::getFramePos();
    // The cursor counts y upwards and the interface downwards, so 0.25 becomes 0.75; the result
    // stays a fraction of the window, not pixels.
    return vector2(p.x, 1.0f - p.y);
}

// The screen holds these three as plain pointers, so an element must be forgotten before it is
// destroyed, or the next accept or cancel would click a dead one.
void NewUIScreen::ForgetElement(InterfaceElement* element)
{
    if (m_acceptButton == element)
        m_acceptButton = nullptr;
    if (m_cancelButton == element)
        m_cancelButton = nullptr;
    if (m_navSelected == element)
        m_navSelected = nullptr;
}

void NewUIScreen::SetLabelText(const char* label, const std::wstring& text)
{
    // Stored even when no label bears the name, so GetLabelText returns it regardless. That method
    // knows only texts set here, not those read from the file, and gives an empty string for the
    // rest.
    m_labelTexts[label] = text;
    if (auto* l = dynamic_cast<NewTextLabel*>(FindNamedElement(label)))
        l->SetText(text.c_str(), true);
}

std::wstring NewUIScreen::GetLabelText(const char* label) const
{
    auto it = m_labelTexts.find(label);
    return it != m_labelTexts.end() ? it->second : std::wstring();
}

// ---- region callbacks ----

uint32_t NewUIScreenRegionCB(region*, void* userData, void* hitElement, int32_t event, int32_t, int32_t value)
{
    auto* screen = static_cast<NewUIScreen*>(userData);
    int W = 0, H = 0;
    NewUIScreenManager::i()->GetWindowSize(W, H);
    const vector2 cursor = Cursor::getFramePos();
    EventInfo info;
    info.x = static_cast<int32_t>(cursor.x * static_cast<float>(W));
    // Flipped to pixels from the top: a cursor at 0.75 in a window 600 high gives 150.
    info.y = static_cast<int32_t>((1.0f - cursor.y) * static_cast<float>(H));
    CoreInput* input = CoreInput::i();
    if (input != nullptr) {
        if (input->KeyStateGet(16).down)
            info.modifier = KM_Shift;
        if (input->KeyStateGet(18).down)
            info.modifier = KM_Alt;
        if (input->KeyStateGet(17).down)
            info.modifier |= KM_Ctrl;
    }
    EventType type;
    bool wheel = false;
    switch (static_cast<uint32_t>(event)) {
    // wheelKey names the key whose state is cleared at the end if an element consumed the turn.
    case RegionEvent::WheelUp: type = EV_WheelUp, info.wheelKey = 3, wheel = true; break;
    case RegionEvent::WheelDown: type = EV_WheelDown, info.wheelKey = 5, wheel = true; break;
    // Presses use the bits 1, 2 and 4 for left, right and centre, releases the same bits shifted
    // up by three: 8, 16 and 32. Double clicks reuse them and differ only in type.
    case RegionEvent::PressLeft: type = EV_MousePressed, info.buttons = 1; break;
    case RegionEvent::PressRight: type = EV_MousePressed, info.buttons = 2; break;
    case RegionEvent::PressCentre: type = EV_MousePressed, info.buttons = 4; break;
    case RegionEvent::ReleaseLeft: type = EV_MouseReleased, info.buttons = 8; break;
    case RegionEvent::ReleaseRight: type = EV_MouseReleased, info.buttons = 16; break;
    case RegionEvent::ReleaseCentre: type = EV_MouseReleased, info.buttons = 32; break;
    case RegionEvent::KeyPressed: type = EV_KeyPressed, info.key = static_cast<uint32_t>(value); break;
    case RegionEvent::KeyReleased: type = EV_KeyReleased, info.key = static_cast<uint32_t>(value); break;
    case RegionEvent::KeyRepeated: type = EV_KeyRepeat, info.key = static_cast<uint32_t>(value); break;
    case RegionEvent::DoublePressLeft: type = EV_MousePressedSecond, info.buttons = 1; break;
    case RegionEvent::DoublePressRight: type = EV_MousePressedSecond, info.buttons = 2; break;
    case RegionEvent::DoublePressCentre: type = EV_MousePressedSecond, info.buttons = 4; break;
    case RegionEvent::DoubleReleaseLeft: type = EV_MouseReleasedSecond, info.buttons = 8; break;
    case RegionEvent::DoubleReleaseRight: type = EV_MouseReleasedSecond, info.buttons = 16; break;
    case RegionEvent::DoubleReleaseCentre: type = EV_MouseReleasedSecond, info.buttons = 32; break;
    // Other events leave here, before type is read without a value.
    default: return 0;
    }
    const bool consumed =
        NewUIScreenManager::i()->BubbleEvent(type, info, screen, static_cast<InterfaceElement*>(hitElement));
    // Once an element has used the wheel, its key state is cleared so that code polling the keys
    // does not act on the same turn again.
    if (consumed && wheel && input != nullptr)
        input->KeyStateClear(info.wheelKey);
    return 0;
}

void* NewUIScreenRegionHitCB(region*, void* userData, float x, float y)
{
    auto* screen = static_cast<NewUIScreen*>(userData);
    if (screen == nullptr || screen->IsClickThrough())
        return nullptr;
    int W = 0, H = 0;
    NewUIScreenManager* manager = NewUIScreenManager::i();
    manager->GetWindowSize(W, H);
    const Vector_2i p{static_cast<int32_t>(static_cast<float>(W) * x), static_cast<int32_t>(static_cast<float>(H) * (1.0f - y))};
    // A captured mouse goes to one element: other screens report no hit, and on its own screen the
    // element itself answers when the point misses it, so a drag continues outside its bounds.
    if (InterfaceElement* capture = NewUIScreenManager::ms_mouseInputLock) {
        if (capture->GetScreen() != screen)
            return nullptr;
        InterfaceElement* hit = capture->DoHitTest(p, false);
        return hit != nullptr ? hit : capture;
    }
    // A top-level element also shuts out the other screens, but on its own screen a miss falls
    // through to the normal tree below.
    if (InterfaceElement* top = manager->GetTopLevelElement()) {
        if (top->GetScreen() != screen)
            return nullptr;
        if (InterfaceElement* hit = top->DoHitTest(p, false))
            return hit;
    }
    return screen->Root()->DoHitTest(p, false);
}

}  // namespace UI
