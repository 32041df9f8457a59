/*
 * Builds windows, drag handles, graph nodes, frames and tab controls from Lua descriptions, and
 * handles the clicks and drags on them. Loading generally applies a template first and the
 * element's own description after it, so named parts can come from the template while later values
 * override it. Elements refer to their parts by pointer, so a copy has to find its own parts among
 * its cloned children before it can be used. Window and tab buttons lead back to their owner
 * through m_userData, which static click handlers read, so it must be set wherever a handler is
 * connected.
 */
#include "Source/UserInterface/TemplateControls.h"

#include <strings.h>

#include <algorithm>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The element of the copy that stands where `part` stands in the source: found by name.
template <class T>
T* OwnPart(InterfaceElement& copy, const InterfaceElement* part)
{
    // Gives null when the source has no such part, when the copy has no element of that name, or
    // when the element found is not a T. The lookup goes by name alone, so parts need distinct
    // names within the element.
    return part != nullptr ? dynamic_cast<T*>(copy.FindNamedElement(part->GetName().c_str())) : nullptr;
}

}  // namespace

// ---- control ----

NXControl::NXControl(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

void NXControl::Load(LuaConfig& config, bool)
{
    // The template is applied first, so that the values of the element's own description win.
    ReadTemplate(config, [&] { Load(config, true); });
    InterfaceElement::Load(config);
}

// ---- window ----

NXWindow::NXWindow(LuaConfig& config) : NXControl(nullptr, "unnamedNXWindow") { Load(config, false); }

NXWindow::NXWindow(const NXWindow& o) : NXControl(o)
{
    // The member pointers of the source lead into its own subtree. Each is looked up again here,
    // so that the new window changes its own labels, buttons and frames.
    m_contentArea = OwnPart<InterfaceElement>(*this, o.m_contentArea);
    m_titleText = OwnPart<NewTextLabel>(*this, o.m_titleText);
    m_subTitleText = OwnPart<NewTextLabel>(*this, o.m_subTitleText);
    m_extraText1 = OwnPart<NewTextLabel>(*this, o.m_extraText1);
    m_dragItem = OwnPart<NewDragHandle>(*this, o.m_dragItem);
    m_closeButton = OwnPart<NewButton>(*this, o.m_closeButton);
    m_minimizeButton = OwnPart<NewButton>(*this, o.m_minimizeButton);
    m_menuStripContainer = OwnPart<InterfaceElement>(*this, o.m_menuStripContainer);
    m_menuStrip = OwnPart<InterfaceElement>(*this, o.m_menuStrip);
    m_fromTemplate = o.m_fromTemplate;
    m_allowDrag = o.m_allowDrag;
    m_hasCloseButton = o.m_hasCloseButton;
    m_hasMinimizeButton = o.m_hasMinimizeButton;
    m_disablesParentScreenOnClose = o.m_disablesParentScreenOnClose;
    m_closedSignal = o.m_closedSignal;
    m_closingSignal = o.m_closingSignal;
    m_minimizedSignal = o.m_minimizedSignal;
    m_onClosing = o.m_onClosing, m_onClosed = o.m_onClosed, m_onMinimize = o.m_onMinimize;
    // A copied handle does not keep a pointer to another element, so the new window is set as its
    // target at once, without waiting for a lookup by name.
    if (m_dragItem != nullptr) {
        m_dragItem->m_elementToDrag = this;
        m_dragItem->m_elementToDragName = GetName();
    }
    // The cloned buttons carry no connections and point at the source window: they get ours.
    ConnectButtons();
}

// The key holds the name of an element, not the element itself. The search covers what the window
// already contains, so the part's children must be loaded before this is called. A missing key and
// an unknown name both give null.
InterfaceElement* NXWindow::FindPart(LuaConfig& config, const char* key)
{
    std::string name;
    if (!ReadString(config, key, name, 255))
        return nullptr;
    return FindNamedElement(name.c_str());
}

// Runs after copying and in each load pass, so it must bear repetition. A button whose flag is off
// is left as it is, neither connected nor hidden.
void NXWindow::ConnectButtons()
{
    const struct {
        bool on;
        NewButton* button;
        void (*handler)(InterfaceElement*);
    } buttons[] = {{m_hasCloseButton, m_closeButton, &NXWindow::OnCloseButtonClicked},
                   {m_hasMinimizeButton, m_minimizeButton, &NXWindow::OnMinimizeButtonClicked}};
    for (const auto& b : buttons) {
        if (!b.on || b.button == nullptr)
            continue;
        // A template and its window may both ask for the button: one click closes once.
        if (!b.button->m_clickSignal.Contains(b.handler))
            b.button->m_clickSignal.Connect(b.handler);
        b.button->SetVisible(true);
        // The handlers are static and receive only the button, so this pointer is how they find
        // the window to close or minimize.
        b.button->m_userData = this;
    }
}

// Runs once for the window and once more, nested, for a "WindowTemplate" table. The nested pass
// loads the template's children, which supply the parts; the outer pass reads the window's own
// fields, then puts its children into the content area.
void NXWindow::Load(LuaConfig& config, bool fromTemplate)
{
    // Clearing has to come before the template is loaded. Done later, it would drop the labels the
    // template has just supplied.
    m_titleText = m_subTitleText = m_extraText1 = nullptr;
    // Remembers the template's arrangement, because loading the window's own fields can overwrite
    // m_autoArrange before it is needed again below.
    int templateArrange = m_autoArrange;
    const bool namedTemplate = IsTable(config, "WindowTemplate");
    if (namedTemplate) {
        // The nested call reads from the pushed table, so the pop must follow it before the
        // window's own keys are read.
        config.PushTable("WindowTemplate");
        Load(config, true);
        m_fromTemplate = true;
        templateArrange = m_autoArrange;
        config.PopTable();
    }
    if (fromTemplate)
        InterfaceElement::Load(config);
    else
        LoadNoChildren(config);
    // The test for the key keeps the template's part when the description does not mention one. A
    // key that is present but names no element sets the part to null.
    if (config.DoesExist("ContentAreaName"))
        m_contentArea = FindPart(config, "ContentAreaName");
    if (config.DoesExist("MenuStripContainerName"))
        m_menuStripContainer = FindPart(config, "MenuStripContainerName");
    const struct {
        const char* key;
        NewTextLabel** slot;
    } labels[] = {{"TitleTextName", &m_titleText}, {"SubTitleTextName", &m_subTitleText}, {"ExtraText1Name", &m_extraText1}};
    // The same rule holds for the labels, and a named element that is not a label also gives null.
    for (const auto& l : labels)
        if (config.DoesExist(l.key))
            *l.slot = dynamic_cast<NewTextLabel*>(FindPart(config, l.key));
    std::wstring text;
    if (m_titleText != nullptr && ReadLocalised(config, "TitleText", text, 2048))
        m_titleText->SetText(text.c_str(), true);
    // A wrong or unknown name leaves the template's drag item in place, unlike the parts above.
    // Only an element of the wrong type is warned about.
    if (config.DoesExist("DragItemName")) {
        InterfaceElement* found = FindPart(config, "DragItemName");
        if (auto* handle = dynamic_cast<NewDragHandle*>(found)) {
            m_dragItem = handle;
            handle->m_elementToDrag = this;
            handle->m_elementToDragName = GetName();
        } else if (found != nullptr) {
            dbWarningfAux(0, "Window %s: drag item %s is not a drag handle; ignored", GetName().c_str(),
                          found->GetName().c_str());
        }
    }
    if (config.DoesExist("CloseButtonName"))
        m_closeButton = dynamic_cast<NewButton*>(FindPart(config, "CloseButtonName"));
    if (config.DoesExist("MinimizeButtonName"))
        m_minimizeButton = dynamic_cast<NewButton*>(FindPart(config, "MinimizeButtonName"));
    // Both button flags must be read before ConnectButtons, which tests them.
    ReadBool(config, "HasCloseButton", m_hasCloseButton);
    ReadBool(config, "HasMinimizeButton", m_hasMinimizeButton);
    ReadBool(config, "DisablesParentScreenOnClose", m_disablesParentScreenOnClose);
    ConnectButtons();
    ReadBool(config, "AllowDrag", m_allowDrag);
    // Applied in both passes, so the window's own setting is the last to reach the handle.
    if (m_dragItem != nullptr)
        m_dragItem->SetEnabled(m_allowDrag);
    if (m_subTitleText != nullptr && ReadLocalised(config, "SubTitleText", text, 2048))
        m_subTitleText->SetText(text.c_str(), true);
    if (m_extraText1 != nullptr && ReadLocalised(config, "Extra1Text", text, 2048))
        m_extraText1->SetText(text.c_str(), true);
    ReadString(config, "onClosing", m_onClosing, 4095);
    ReadString(config, "onClosed", m_onClosed, 4095);
    ReadString(config, "onMinimize", m_onMinimize, 4095);
    // A template's children were already created by the full load above, so only the outer pass
    // adds children here.
    if (!fromTemplate) {
        if (m_contentArea != nullptr) {
            // The description's children go into the content area.
            NewFrame holder(nullptr, "holder");
            // The children are made under a temporary frame, because LoadJustChildren adds them to
            // the element it is called on.
            holder.LoadJustChildren(config);
            // The list is copied because RemoveChildR changes the holder's own list during the
            // loop. Each child leaves the holder before the holder is destroyed, and so outlives
            // it.
            const std::vector<InterfaceElement*> children = holder.GetChildren();
            for (InterfaceElement* child : children)
                m_contentArea->AddChildR(holder.RemoveChildR(child));
        } else {
            LoadJustChildren(config);
        }
    }
    if (!fromTemplate && m_contentArea != nullptr) {
        // An arrangement in the window's description is meant for its content. If the template has
        // arrangement A and the description B, the content area gets B and the window goes back to
        // A.
        if (config.DoesExist("arrangetype") || config.DoesExist("autoarrange"))
            m_contentArea->SetAutoArrangeType(static_cast<ArrangeType>(m_autoArrange));
        if (namedTemplate)
            SetAutoArrangeType(static_cast<ArrangeType>(templateArrange));
        // The window's automatic sizing is passed on to the content area. For an axis on which the
        // window's unit is not REL_Par, the content area's size is also reset to 1.0 in REL_Px; a
        // REL_Par axis keeps the content area's own size.
        if (m_autoSize != ST_Off) {
            m_contentArea->SetAutoSizeType(static_cast<SizeType>(m_autoSize));
            if (m_layout.size.xUnit != REL_Par)
                m_contentArea->Layout().size.x = 1.0f, m_contentArea->Layout().size.xUnit = REL_Px;
            if (m_layout.size.yUnit != REL_Par)
                m_contentArea->Layout().size.y = 1.0f, m_contentArea->Layout().size.yUnit = REL_Px;
            m_contentArea->AddLayoutStatus(1);
        }
    }
    // Looked up this late because the strip may be among the children just loaded. It leaves its
    // old parent before joining the container, so that it has a single parent.
    if (m_menuStripContainer != nullptr && config.DoesExist("MenuStripName")) {
        if (InterfaceElement* strip = FindPart(config, "MenuStripName")) {
            m_menuStrip = strip;
            if (InterfaceElement* parent = strip->GetParent())
                parent->RemoveChildR(strip);
            m_menuStripContainer->AddChildR(strip);
            m_menuStripContainer->SetVisible(true);
        }
    }
}

// The m_onClosing script runs before the signal, so it runs even when a false result from
// m_closingSignal stops the close. After that the window is hidden and disabled or its screen is
// deactivated, and only then do the closed signal and script run. The window is not deleted here.
void NXWindow::Close()
{
    RunLuaString(m_onClosing);
    if (!m_closingSignal.Signal(this, 0))
        return;
    if (m_disablesParentScreenOnClose) {
        NewUIScreenManager::i()->DeactivateScreen(GetScreen());
    } else {
        SetVisible(false);
        SetEnabled(false);
    }
    m_closedSignal.Fire(static_cast<InterfaceElement*>(this));
    RunLuaString(m_onClosed);
}

// Hides and disables the window as closing does, but there is no step that can refuse it, and the
// screen stays active.
void NXWindow::Minimize()
{
    SetVisible(false);
    SetEnabled(false);
    m_minimizedSignal.Fire(static_cast<InterfaceElement*>(this));
    RunLuaString(m_onMinimize);
}

void NXWindow::OnCloseButtonClicked(InterfaceElement* button)
{
    // The cast is unchecked, so m_userData on a connected button must hold the NXWindow that
    // ConnectButtons stored. A button without it is ignored.
    if (button != nullptr && button->m_userData != nullptr)
        static_cast<NXWindow*>(button->m_userData)->Close();
}

void NXWindow::OnMinimizeButtonClicked(InterfaceElement* button)
{
    if (button != nullptr && button->m_userData != nullptr)
        static_cast<NXWindow*>(button->m_userData)->Minimize();
}

void NXWindow::SetTitleText(const wchar_t* text, bool fancy)
{
    // A window without a title label ignores the text; it is not kept for a label found later.
    if (m_titleText == nullptr)
        return;
    m_titleText->SetText(text, fancy);
    AddLayoutStatus(1);
}

const wchar_t* NXWindow::GetTitleText() const
{
    // Null means that there is no title label, which differs from a label with empty text, so
    // callers must test for it.
    return m_titleText != nullptr ? m_titleText->Text().GetText().c_str() : nullptr;
}

// ---- drag handle ----

NewDragHandle::NewDragHandle(InterfaceElement* parent, const char* name) : TextButton(parent, name, false) {}

NewDragHandle::NewDragHandle(LuaConfig& config) : TextButton(nullptr, "", false)
{
    TextButton::Load(config);
    std::string type;
    if (ReadString(config, "dragType", type, 255))
        m_dragFlags = DragFlagsOf(type);
    bool bound = false;
    if (ReadBool(config, "screenBound", bound) && bound)
        m_boundFlags |= BF_Screen;
    bound = false;
    if (ReadBool(config, "parentBound", bound) && bound)
        m_boundFlags |= BF_Parent;
    // Only the name is stored. The handle has no parent at this point, so the element is looked up
    // at the first left press, once there is a screen to search.
    ReadString(config, "elementToDrag", m_elementToDragName, 255);
    // A missing or unknown "dragType" leaves the flags at 0, and such a handle moves its target in
    // both directions.
    if (m_dragFlags == 0)
        m_dragFlags = DF_PosX | DF_PosY;
}

NewDragHandle::NewDragHandle(const NewDragHandle& other) : TextButton(other) { CopyHandleFields(other); }

NewDragHandle& NewDragHandle::operator=(const NewDragHandle& other)
{
    if (&other == this)
        return *this;
    CopyTextButton(other);
    CopyHandleFields(other);
    return *this;
}

void NewDragHandle::CopyHandleFields(const NewDragHandle& other)
{
    m_dragFlags = other.m_dragFlags;
    m_boundFlags = other.m_boundFlags;
    // An unfinished press is copied along with the settings.
    m_pressPoint = other.m_pressPoint;
    m_pressRect = other.m_pressRect;
    m_elementToDragName = other.m_elementToDragName;
    // A handle that drags itself drags the copy; any other element is found again by name at the
    // next press, so a copy never holds on to an element it did not find itself.
    m_elementToDrag = other.m_elementToDrag == &other ? this : nullptr;
}

// Letter case is ignored, so "POSX" gives 1. Combined names are sums of the single bits: "pos" is
// 1 + 2 = 3, "sizeLT" is 4 + 8 = 12, and "size" is 16 + 32 = 48, the right and bottom edges. An
// unknown name gives 0. The numbers must agree with the DF_ flags tested in OnMouseMoved.
uint32_t NewDragHandle::DragFlagsOf(const std::string& name)
{
    static const struct {
        const char* name;
        uint32_t flags;
    } kNames[] = {{"posX", 1}, {"posY", 2}, {"pos", 3}, {"sizeL", 4}, {"sizeT", 8}, {"sizeLT", 12}, {"sizeR", 16}, {"sizeB", 32}, {"size", 48}};
    for (const auto& n : kNames)
        if (strcasecmp(name.c_str(), n.name) == 0)
            return n.flags;
    return 0;
}

// Without a target the handle moves its parent. The result is null when there is no parent either,
// so callers must check it.
InterfaceElement* NewDragHandle::DraggedElement() { return m_elementToDrag != nullptr ? m_elementToDrag : GetParent(); }

void NewDragHandle::OnMousePressed(const Vector_2i& point, const MouseButton& buttons)
{
    NewButton::OnMousePressed(point, buttons);
    if (!(buttons.buttons & MB_LeftDown))
        return;
    // The name is resolved once and the pointer kept for later presses. If nothing is found, the
    // parent is dragged and the next press searches again.
    if (m_elementToDrag == nullptr && !m_elementToDragName.empty() && GetScreen() != nullptr)
        m_elementToDrag = GetScreen()->FindNamedElement(m_elementToDragName.c_str());
    // The lock marks this handle as the one being dragged; OnMouseMoved ignores movement while
    // another element holds it.
    NewUIScreenManager::ms_mouseInputLock = this;
    m_pressPoint = point;
    // The starting rectangle is kept with the press point, because each move is worked out from
    // these two and not from the previous move.
    if (InterfaceElement* dragged = DraggedElement())
        m_pressRect = dragged->CalcRectPixels();
}

// Adds the whole distance since the press to the starting rectangle, so clamping in one move does
// not build up in the next. With a press at (100, 50), a start of x 20, y 10 and the mouse now at
// (130, 45), dx is 30 and dy is -5, which puts a "pos" drag at (50, 5).
void NewDragHandle::OnMouseMoved(const Vector_2i& point, const MouseButton& buttons)
{
    if (!(buttons.buttons & MB_LeftDown) || NewUIScreenManager::ms_mouseInputLock != this)
        return;
    InterfaceElement* dragged = DraggedElement();
    if (dragged == nullptr)
        return;
    const int dx = point.x - m_pressPoint.x, dy = point.y - m_pressPoint.y;
    Rect_i r = m_pressRect;
    if (m_dragFlags & DF_PosX)
        r.x += dx;
    if (m_dragFlags & DF_PosY)
        r.y += dy;
    // Position and width change together so that the right edge stays still: x 20 and width 200
    // with dx 30 become x 50 and width 170, and both end at 220. The top edge below works the same
    // way with the height.
    if (m_dragFlags & DF_SizeL)
        r.x += dx, r.width -= dx;
    if (m_dragFlags & DF_SizeT)
        r.y += dy, r.height -= dy;
    if (m_dragFlags & DF_SizeR)
        r.width += dx;
    if (m_dragFlags & DF_SizeB)
        r.height += dy;
    // Limits apply to drags that move the element; a drag that only resizes is not limited.
    if (m_boundFlags != 0 && (m_dragFlags & (DF_PosX | DF_PosY))) {
        Rect_i bound;
        // The parent's limit wins when both flags are set. It starts at 0, 0 and takes only the
        // parent's size. Without a parent the sector's rectangle is used instead.
        if ((m_boundFlags & BF_Parent) && dragged->GetParent() != nullptr) {
            const Rect_i p = dragged->GetParent()->CalcRectPixels();
            bound = Rect_i{0, 0, p.width, p.height};
        } else {
            bound = NewUIScreenManager::i()->GetSectorRect(m_layout.sector);
        }
        // The right and bottom limits are applied last and so decide when the element is larger
        // than the area: a width of 120 within 0 to 100 ends at x = 100 - 120 = -20.
        if (r.y < bound.y)
            r.y = bound.y;
        if (r.x < bound.x)
            r.x = bound.x;
        if (r.x + r.width > bound.x + bound.width)
            r.x = bound.x + bound.width - r.width;
        if (r.y + r.height > bound.y + bound.height)
            r.y = bound.y + bound.height - r.height;
    }
    dragged->SetRectPixels(r);
    // Lays the element out at once, so the new rectangle takes effect during the drag.
    dragged->FlushLayout();
}

void NewDragHandle::OnMouseReleased(const Vector_2i& point, const MouseButton& buttons)
{
    NewButton::OnMouseReleased(point, buttons);
    m_pressPoint = Vector_2i{};
    if ((buttons.buttons & MB_RightDown) && GetParent() != nullptr)
        GetParent()->FlushLayout();
}

// ---- graph ----

GraphPin::GraphPin(GraphPin* pin, InterfaceElement* parent, const char* name) : NewButton(nullptr, name, false)
{
    // The look comes from the template pin. The name is set afterwards so that the given one holds
    // whatever the assignment copied, and the pin joins its parent last, already complete.
    if (pin != nullptr)
        NewButton::operator=(*pin);
    SetName(name);
    if (parent != nullptr)
        parent->AddChildR(this);
}

GraphNode::GraphNode(InterfaceElement* parent, const char* name) : NewDragHandle(parent, name)
{
    // The style must be copied before the pins are added below, because it supplies the frames and
    // the template pin that they need.
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (GraphNode* style = sheet->DefaultGraphNodeStyle())
            if (style != this) {
                *this = *style;
                SetName(name);
            }
    // Set after the style, so that the node drags itself under its own name and moves in both
    // directions whatever the style says.
    m_elementToDrag = this;
    m_elementToDragName = GetName();
    m_dragFlags = DF_PosX | DF_PosY;
    // A pin of type 1 is made in both the right and the bottom frame, and one of type 3 in the
    // left. With every frame and a template pin present, these four calls make six pins.
    AddConnectionPin(1, "Bob");
    AddConnectionPin(1, "Bob2");
    AddConnectionPin(3, "LBob");
    AddConnectionPin(3, "lBob2");
}

// The style serves as a base for the description. Unlike the constructor above, this one adds no
// pins of its own.
GraphNode::GraphNode(LuaConfig& config) : NewDragHandle(nullptr, "")
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (GraphNode* style = sheet->DefaultGraphNodeStyle())
            if (style != this)
                *this = *style;
    Load(config, false);
}

// The base starts empty and the assignment copies everything, so the parts are looked up in one
// place for both ways of copying.
GraphNode::GraphNode(const GraphNode& other) : NewDragHandle(nullptr, "") { *this = other; }

GraphNode& GraphNode::operator=(const GraphNode& other)
{
    if (&other == this)
        return *this;
    // The children must be cloned before the lookups below, which search this node for them.
    NewDragHandle::operator=(other);
    // The copy's own frames and template pin, found by name among its cloned children.
    m_rightPinFrame = OwnPart<InterfaceElement>(*this, other.m_rightPinFrame);
    m_leftPinFrame = OwnPart<InterfaceElement>(*this, other.m_leftPinFrame);
    m_bottomPinFrame = OwnPart<InterfaceElement>(*this, other.m_bottomPinFrame);
    m_defaultPin = OwnPart<GraphPin>(*this, other.m_defaultPin);
    return *this;
}

void GraphNode::Load(LuaConfig& config, bool)
{
    ReadTemplate(config, [&] { Load(config, true); });
    InterfaceElement::Load(config);
    // The frames are found by name among the node's children, so this has to follow the load
    // above. An absent key keeps the frame the style or template gave; a name that matches nothing
    // sets it to null.
    const struct {
        const char* key;
        InterfaceElement** slot;
    } frames[] = {{"RightPinFrame", &m_rightPinFrame}, {"BottomPinFrame", &m_bottomPinFrame},
                  {"LeftPinFrame", &m_leftPinFrame},   {"TopPinFrame", &m_topPinFrame}};
    std::string name;
    for (const auto& f : frames)
        if (ReadString(config, f.key, name, 255))
            *f.slot = FindNamedElement(name.c_str());
    if (ReadString(config, "DefaultPinToClone", name, 255))
        m_defaultPin = dynamic_cast<GraphPin*>(FindNamedElement(name.c_str()));
}

// Makes copies of the template pin in the frames the type selects. Type 1 gives two pins of the
// same name and returns the bottom one, or the right one if there is no bottom frame. Other types
// than 1 and 3 make nothing and return null, as does a missing frame or template pin.
GraphPin* GraphNode::AddConnectionPin(int type, const char* name)
{
    auto make = [&](InterfaceElement* frame) -> GraphPin* {
        if (frame == nullptr || m_defaultPin == nullptr)
            return nullptr;
        // The constructor adds the pin to the frame, so the returned pointer is not the caller's
        // to delete.
        auto* pin = new GraphPin(m_defaultPin, frame, name);
        // The template pin may be hidden; its copies must show all the same.
        pin->SetVisible(true);
        return pin;
    };
    if (type == 3)
        return make(m_leftPinFrame);
    if (type == 1) {
        GraphPin* right = make(m_rightPinFrame);
        GraphPin* bottom = make(m_bottomPinFrame);
        return bottom != nullptr ? bottom : right;
    }
    return nullptr;
}

// ---- frames ----

void NewFrame::Load(LuaConfig& config, bool)
{
    ReadTemplate(config, [&] { Load(config, true); });
    InterfaceElement::Load(config);
}

// Passes the selection on to the first selectable direct child. Deeper elements are not searched,
// and without such a child the selection stays where it was.
void NewFrame::OnUINavSelect()
{
    for (InterfaceElement* child : GetChildren())
        if (child->IsSelectable()) {
            NewUIScreenManager::i()->SetUINavSelectedElement(child);
            return;
        }
}

// ---- tabs ----

TabPage::TabPage(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

// A copy belongs to no tab control until one inserts it.
TabPage::TabPage(const TabPage& other) : InterfaceElement(other), m_tabText(other.m_tabText), m_tabHelpTip(other.m_tabHelpTip) {}

void TabPage::Load(LuaConfig& config, bool)
{
    ReadTemplate(config, [&] { Load(config, true); });
    InterfaceElement::Load(config);
    // Both texts must be read before the page is inserted, because InsertTabPage copies them to
    // the button at that moment.
    ReadLocalised(config, "text", m_tabText, 2048, 1023);
    ReadLocalised(config, "helpTip", m_tabHelpTip, 2048, 1023);
}

TabControl::TabControl(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

namespace {

// The position of a child among its parent's children; -1 when it is not one.
int ChildIndex(const InterfaceElement* parent, const InterfaceElement* child)
{
    if (parent == nullptr || child == nullptr)
        return -1;
    const std::vector<InterfaceElement*>& children = parent->GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == child)
            return static_cast<int>(i);
    return -1;
}

// Accepts the -1 that ChildIndex gives for a child it did not find, so the two can be chained
// without a test in between.
InterfaceElement* ChildAt(const InterfaceElement* parent, int index)
{
    if (parent == nullptr || index < 0 || static_cast<size_t>(index) >= parent->GetChildren().size())
        return nullptr;
    return parent->GetChildren()[static_cast<size_t>(index)];
}

}  // namespace

// The copy's frames, pages and buttons are its own cloned children, found by name and by their
// places in the cloned frames, and its buttons are wired to its own pages: a copy never reaches
// into the source's subtree.
TabControl::TabControl(const TabControl& other)
    : InterfaceElement(other), m_tabButtonStyle(other.m_tabButtonStyle), m_defaultSelection(other.m_defaultSelection)
{
    m_buttonsFrame = other.m_buttonsFrame != nullptr ? FindNamedElement(other.m_buttonsFrame->GetName().c_str()) : nullptr;
    m_contentsFrame = other.m_contentsFrame != nullptr ? FindNamedElement(other.m_contentsFrame->GetName().c_str()) : nullptr;
    for (TabPage* source : other.m_pages) {
        // Pages and buttons are matched by position, so they need no distinct names: the page at
        // index 2 of the source's contents frame is taken from index 2 of the copy's.
        auto* page = dynamic_cast<TabPage*>(ChildAt(m_contentsFrame, ChildIndex(other.m_contentsFrame, source)));
        if (page == nullptr)
            continue;
        auto* button = dynamic_cast<NewButton*>(ChildAt(m_buttonsFrame, ChildIndex(other.m_buttonsFrame, source->m_tabButton)));
        page->m_tabControl = this;
        page->m_tabButton = button;
        // A page without a button is still kept; it can be selected by name or index.
        if (button != nullptr) {
            button->m_userData = page;
            button->MouseSignalOf(MS_Clicked).Connect(&TabControl::TabButtonClicked);
        }
        m_pages.push_back(page);
        // The selection is recorded directly and not through SelectTab, so copying a control fires
        // no selection signal.
        if (source == other.m_selected)
            m_selected = page;
    }
}

// The two frames are looked up only in the template pass, which is also the one that loads
// children as ordinary elements. The outer pass then adds the description's pages to those frames.
void TabControl::Load(LuaConfig& config, bool isTemplate)
{
    m_selected = nullptr;
    ReadTemplate(config, [&] { Load(config, true); });
    if (isTemplate) {
        InterfaceElement::Load(config);
        m_buttonsFrame = FindNamedElement("TabButtonsFrame");
        m_contentsFrame = FindNamedElement("TabContentsFrame");
    }
    // The button style must be known before the pages are read, since InsertTabPage refuses a page
    // without one.
    ReadString(config, "TabButtonStyle", m_tabButtonStyle, 255);
    ReadString(config, "defaultSelection", m_defaultSelection, 255);
    LoadNoChildren(config);
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type != "TabPage")
            return;
        auto* page = new TabPage(config);
        InsertTabPage(page);
        // A page the control could not take (no frames or no button style) belongs to nobody.
        if (page->m_tabControl != this)
            delete page;
    });
    // The starting tab is chosen once, by the outer pass, when the pages of both template and
    // description are present.
    if (isTemplate)
        return;
    // Inserting a page selects it, so after three insertions the third is selected and index 0
    // moves the selection back to the first. A default name that matches no page leaves the last
    // inserted one selected.
    if (!m_defaultSelection.empty())
        SelectTab(m_defaultSelection.c_str());
    else
        SelectTab(0);
}

// Adds the page and a button for it, and selects the page. When something needed is missing it
// returns before touching the page, so the page's m_tabControl stays unset; Load relies on this to
// know which pages it must delete.
void TabControl::InsertTabPage(TabPage* page)
{
    if (page == nullptr || m_buttonsFrame == nullptr || m_contentsFrame == nullptr || m_tabButtonStyle.empty())
        return;
    StyleSheet* sheet = StyleSheet::Existing();
    TextButton* style = sheet != nullptr ? sheet->FindButtonStyle(m_tabButtonStyle.c_str()) : nullptr;
    if (style == nullptr)
        return;
    // A page already present is left alone, which prevents a second button for it.
    for (TabPage* p : m_pages)
        if (p == page)
            return;
    m_pages.push_back(page);
    // The style's button belongs to the style sheet, so a clone is changed and its original stays
    // as it was.
    auto* button = static_cast<TextButton*>(style->clone());
    button->SetText(page->m_tabText.c_str(), true);
    button->SetHelpTip(page->m_tabHelpTip.c_str());
    m_buttonsFrame->AddChildR(button);
    button->MouseSignalOf(MS_Clicked).Connect(&TabControl::TabButtonClicked);
    // The click handler gets only the button and reads the page from here.
    button->m_userData = page;
    page->m_tabButton = button;
    m_contentsFrame->AddChildR(page);
    page->m_tabControl = this;
    // The page must already be in m_pages with its button set, because SelectTab shows the page
    // and presses the button through that list.
    SelectTab(page);
    page->AddLayoutStatus(3);
    AddLayoutStatus(3);
    DoLayout(nullptr, nullptr, 2);
}

void TabControl::SelectTab(TabPage* page)
{
    // Choosing the current page again does nothing, so its signal does not fire twice.
    if (page == m_selected)
        return;
    // Stored before the signal fires, so that a listener asking for the selection gets the new
    // page. A page outside m_pages, or null, hides all the pages and fires no signal.
    m_selected = page;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        TabPage* p = m_pages[i];
        const bool chosen = p == page;
        p->SetVisible(chosen);
        if (p->m_tabButton != nullptr) {
            if (chosen)
                p->m_tabButton->StopFlash();
            p->m_tabButton->SetPressed(chosen);
        }
        if (chosen)
            m_tabSelectedSignal.Fire(static_cast<InterfaceElement*>(this), static_cast<int>(i));
    }
}

void TabControl::SelectTab(const char* name)
{
    if (name == nullptr)
        return;
    // The first page with exactly this name is taken; if none matches, the selection does not
    // change.
    for (TabPage* p : m_pages)
        if (p->GetName() == name) {
            SelectTab(p);
            return;
        }
}

void TabControl::SelectTab(int index)
{
    // An index out of range is ignored, so SelectTab(0) does no harm on a control without pages.
    if (index >= 0 && static_cast<size_t>(index) < m_pages.size())
        SelectTab(m_pages[static_cast<size_t>(index)]);
}

// The selected page's record stays when it is removed, so no page shows; a later removal of a page
// already gone while still recorded moves the selection to the first page.
void TabControl::RemoveTab(TabPage* page)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end()) {
        if (page != nullptr && page == m_selected) {
            m_selected = nullptr;
            if (!m_pages.empty())
                SelectTab(m_pages.front());
        }
        return;
    }
    // The page is taken out of the control but not deleted, so it passes to the caller. Its button
    // was made by InsertTabPage and is deleted here, after leaving its frame.
    m_pages.erase(it);
    if (m_contentsFrame != nullptr)
        m_contentsFrame->RemoveChildR(page);
    if (page->m_tabButton != nullptr) {
        if (m_buttonsFrame != nullptr)
            m_buttonsFrame->RemoveChildR(page->m_tabButton);
        delete page->m_tabButton;
        page->m_tabButton = nullptr;
    }
}

void TabControl::TabButtonClicked(InterfaceElement* button, int, int, unsigned int)
{
    // The cast is unchecked, so a button connected to this handler must carry its TabPage in
    // m_userData. The page then names the control to act on.
    auto* page = button != nullptr ? static_cast<TabPage*>(button->m_userData) : nullptr;
    if (page != nullptr && page->m_tabControl != nullptr)
        page->m_tabControl->SelectTab(page);
}

}  // namespace UI
