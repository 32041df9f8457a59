// The element's field lists: the defaults every constructor starts from and the copy of every
// setting but the children and the identity. They follow the class's layout, which differs per
// edition.
#include "Source/UserInterface/InterfaceElement.h"

namespace UI {

// Sets the starting values named here; other fields keep what their declarations give them. It
// runs inside constructors, so the OnEnable call below cannot reach an override in a derived
// class.
void InterfaceElement::Init()
{
    m_layout.Init();
    m_eventOpaque = true;
    m_blockMouseWheel = false;
    m_debugMarker = 0;
    m_visible = true;
    m_clipChildren = true;
    m_name = "unnamed";
    m_backgroundGraphicVisible = true;
    m_customData3 = -1;
    m_arrangeOrder = m_arrangeDir = m_arrangeArray = 1;
    // OnEnable has to run while m_enabled still holds the old state, the same order SetEnabled
    // keeps. Starting from false makes this a real change from disabled to enabled.
    m_enabled = false;
    OnEnable(true);
    m_enabled = true;
}

// Leaves the serial, parent, screen, children and radio items of this element alone. The fields
// are listed by hand, so a new setting that is not added here is silently lost in copies and in
// styles. Background and disabled graphics are shared with the source, not cloned.
void InterfaceElement::CopyNoChildren(const InterfaceElement& o)
{
    if (&o == this)
        return;
    m_eventOpaque = o.m_eventOpaque;
    m_blockMouseWheel = o.m_blockMouseWheel;
    m_debugMarker = o.m_debugMarker;
    m_autoSize = o.m_autoSize;
    m_visible = o.m_visible;
    m_ignored = o.m_ignored;
    m_hideWhenEmpty = o.m_hideWhenEmpty;
    m_mustUpdate = o.m_mustUpdate;
    m_clipChildren = o.m_clipChildren;
    m_noClip = o.m_noClip;
    m_selected = o.m_selected;
    m_name = o.m_name;
    m_backgroundGraphicVisible = o.m_backgroundGraphicVisible;
    m_backgroundGraphic2Visible = o.m_backgroundGraphic2Visible;
    m_backgroundGraphic = o.m_backgroundGraphic;
    m_backgroundGraphic2 = o.m_backgroundGraphic2;
    m_disabledGraphic = o.m_disabledGraphic;
    m_bgHAlign = o.m_bgHAlign;
    m_bgVAlign = o.m_bgVAlign;
    m_backgroundColor = o.m_backgroundColor;
    m_borderColor = o.m_borderColor;
    m_disabledColor = o.m_disabledColor;
    m_disabledBorderColor = o.m_disabledBorderColor;
    m_backgroundGraphicColor = o.m_backgroundGraphicColor;
    m_borderWidth = o.m_borderWidth;
    m_outerBorderWidth = o.m_outerBorderWidth;
    m_layout = o.m_layout;
    // Must follow the assignment of m_layout, which overwrites the status and brings along
    // rectangles computed for the other element.
    AddLayoutStatus(1);
    m_customData = o.m_customData;
    m_customData2 = o.m_customData2;
    m_customData3 = o.m_customData3;
    m_customDataString = o.m_customDataString;
    m_customDataWString = o.m_customDataWString;
    m_userData = o.m_userData;
    m_cursorType = o.m_cursorType;
    m_backgroundRepeat = o.m_backgroundRepeat;
    m_autoArrange = o.m_autoArrange;
    m_arrangeOrder = o.m_arrangeOrder;
    m_arrangeDir = o.m_arrangeDir;
    m_arrangeArray = o.m_arrangeArray;
    m_autoArrangeWidth = o.m_autoArrangeWidth;
    m_autoArrangeSpace = o.m_autoArrangeSpace;
    m_arrangeWeight = o.m_arrangeWeight;
    m_giveParentFocus = o.m_giveParentFocus;
    m_giveParentMouseInput = o.m_giveParentMouseInput;
    m_denyParentMouseInput = o.m_denyParentMouseInput;
    m_resizeToParent = o.m_resizeToParent;
    m_autoUniformW = o.m_autoUniformW;
    m_autoUniformH = o.m_autoUniformH;
    m_arrangeSep = o.m_arrangeSep;
    m_lines = o.m_lines;
    for (int i = 0; i < HT_Count; ++i)
        m_handlers[i] = o.m_handlers[i];
    // Called once, after the last handler text is in place, so it sees the complete new set.
    HandlerTextsChanged();
    m_onContextMenuOpening = o.m_onContextMenuOpening;
    m_onContextMenuClosing = o.m_onContextMenuClosing;
    m_allowDoubleClicks = o.m_allowDoubleClicks;
    m_contextMenu = o.m_contextMenu;
    m_contextMenuName = o.m_contextMenuName;
    m_helpTipAnchored = o.m_helpTipAnchored;
    m_helpTipPos[0] = o.m_helpTipPos[0], m_helpTipPos[1] = o.m_helpTipPos[1];
    m_helpTipPivot[0] = o.m_helpTipPivot[0], m_helpTipPivot[1] = o.m_helpTipPivot[1];
    for (int i = 0; i < 5; ++i)
        m_helpTips[i] = o.m_helpTips[i];
    m_helpTipTextLabel = o.m_helpTipTextLabel;
    m_helpTipScreen = o.m_helpTipScreen;
    m_mouseOver = o.m_mouseOver;
    m_navSelectable = o.m_navSelectable;
    m_navLoopChildren = o.m_navLoopChildren;
    // Each element owns its spawn records, so they are cloned one by one. Clearing first keeps a
    // repeated assignment from piling them up.
    m_anchorSpawns.clear();
    for (const auto& spawn : o.m_anchorSpawns)
        m_anchorSpawns.push_back(std::make_unique<UIAnchor_Source>(*spawn));
    for (int i = 0; i < AB_Count; ++i)
        m_anchorBinds[i] = o.m_anchorBinds[i];
    // Each name goes through Anchor_Watch instead of the list being copied; names this element
    // already watches are not dropped.
    for (const std::string& name : o.m_watchedAnchors)
        Anchor_Watch(name);
    // Comes last, when the other settings are already copied, and calls OnEnable only on a real
    // change, before the field takes the new value.
    if (o.m_enabled != m_enabled) {
        OnEnable(o.m_enabled);
        m_enabled = o.m_enabled;
    }
}

}  // namespace UI
