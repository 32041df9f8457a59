// The legacy element's field lists: its statics and the keys of its handler texts and sounds in
// field order, the defaults every constructor starts from (calling OnEnable(true) before the
// enabled flag is set) and the copy of every setting but the children, the identity, the
// callbacks, the radio items and the background movie.
#include "Source/UserInterface/InterfaceElement.h"

#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

// Gives an element its starting state and lets one element take on another's settings. Init writes
// fixed defaults; CopyNoChildren then overwrites most of them from a source element, as when
// NewListBox's assignment copies a style into a list and its contents frame. Both end their
// enabling step the same way, hook first and flag second. The key binder starts null, which the
// help tips and script natives test for before asking it to write a key into a text.
InterfaceElement::KeyBinder InterfaceElement::ms_keybinder = nullptr;
int32_t InterfaceElement::ms_count = 0;

// The position in the table is the handler type, so the order must follow the HT_ values: index 5
// is "onMouseReleased". An entry missing at the end would compile and leave a null key.
const char* const kHandlerKeys[HT_Count] = {
    "onMouseMoved", "onMouseClicked", "onMouseEnter",  "onMouseExit", "onMousePressed",
    "onMouseReleased", "onMouseDoubleClicked", "onKeyPressed", "onKeyReleased", "onKeyRepeat",
    "onResize", "onUpdate", "onLoad", "onDraw"};

const char* const kSoundKeys[SND_Count] = {"soundOnEnter",    "soundOnExit",    "soundOnClicked", "soundOnPressed",
                                           "soundOnReleased", "soundOnKeyDown", "soundOnKeyUp",   "soundOnKeyRepeat"};

// Lines, handler texts, sounds and help tip strings are not touched here and keep whatever they
// hold.
void InterfaceElement::Init()
{
    m_autoSize = false;
    m_visible = true;
    m_name = "unnamed";
    m_backgroundGraphicVisible = true;
    m_backgroundGraphic2Visible = false;
    m_backgroundGraphic.reset();
    m_backgroundGraphic2.reset();
    m_disabledGraphic.reset();
    m_backgroundVideo.reset();
    m_videoCreated = m_videoStarted = false;
    m_videoLoop = true;
    m_backgroundHAlign = m_backgroundVAlign = 0;
    m_backgroundColor = m_borderColor = m_disabledColor = m_disabledBorderColor = m_backgroundGraphicColor = Color_4b{};
    m_borderWidth = m_outerBorderWidth = 0;
    m_position = Vector_2i{};
    m_size = Size{};
    m_customData = 0;
    m_customData2 = 0;
    m_customData3 = 0;
    m_backgroundRepeat = m_autoArrange = false;
    m_autoArrangeWidth = m_autoArrangeSpace = 0;
    m_giveParentFocus = m_giveParentMouseInput = m_resizeToParent = false;
    m_minSize = m_maxSize = Size{};
    m_hasMinSize = m_hasMaxSize = false;
    m_marginWidth = m_marginHeight = 0;
    m_hotKeyID = 0;
    m_greyscale = false;
    m_hAlign = m_vAlign = 0;
    m_lastClipRect = Rect_i{};
    // ShowHelpTip climbs m_parent until it meets null, so an unattached element ends its own
    // search for a disabled ancestor.
    m_parent = nullptr;
    m_screen = nullptr;
    m_mouseOver = m_allowDoubleClicks = false;
    OnEnable(true);
    m_enabled = true;
}

// Parent, screen and last clip rectangle stay the target's own, so an element already in a tree
// keeps its place there.
void InterfaceElement::CopyNoChildren(const InterfaceElement& o)
{
    m_visible = o.m_visible;
    m_autoSize = o.m_autoSize;
    // The name comes along too, which is why NewListBox renames its contents frame after this
    // call.
    m_name = o.m_name;
    m_backgroundGraphic = o.m_backgroundGraphic;
    m_backgroundGraphic2 = o.m_backgroundGraphic2;
    m_disabledGraphic = o.m_disabledGraphic;
    m_backgroundGraphicVisible = o.m_backgroundGraphicVisible;
    m_backgroundGraphic2Visible = o.m_backgroundGraphic2Visible;
    m_backgroundColor = o.m_backgroundColor;
    m_borderColor = o.m_borderColor;
    m_disabledColor = o.m_disabledColor;
    m_disabledBorderColor = o.m_disabledBorderColor;
    m_backgroundGraphicColor = o.m_backgroundGraphicColor;
    m_borderWidth = o.m_borderWidth;
    m_outerBorderWidth = o.m_outerBorderWidth;
    m_position = o.m_position;
    // Written directly, not through Resize, so a caller whose layout depends on the size must
    // refresh it, as NewListBox does with UpdateListBox.
    m_size = o.m_size;
    m_customData = o.m_customData;
    m_customData2 = o.m_customData2;
    m_customData3 = o.m_customData3;
    m_backgroundRepeat = o.m_backgroundRepeat;
    m_autoArrange = o.m_autoArrange;
    m_autoArrangeWidth = o.m_autoArrangeWidth;
    m_autoArrangeSpace = o.m_autoArrangeSpace;
    m_giveParentFocus = o.m_giveParentFocus;
    m_giveParentMouseInput = o.m_giveParentMouseInput;
    m_resizeToParent = o.m_resizeToParent;
    m_minSize = o.m_minSize;
    m_maxSize = o.m_maxSize;
    m_hasMinSize = o.m_hasMinSize;
    m_hasMaxSize = o.m_hasMaxSize;
    m_marginWidth = o.m_marginWidth;
    m_marginHeight = o.m_marginHeight;
    m_hotKeyID = o.m_hotKeyID;
    m_greyscale = o.m_greyscale;
    m_hAlign = o.m_hAlign;
    m_vAlign = o.m_vAlign;
    m_backgroundHAlign = o.m_backgroundHAlign;
    m_backgroundVAlign = o.m_backgroundVAlign;
    if (&o != this)
        m_lines = o.m_lines;
    // During this call m_enabled still holds the target's previous state, and the handlers, sounds
    // and help tips below are not yet copied.
    OnEnable(o.m_enabled);
    m_enabled = o.m_enabled;
    for (int i = 0; i < HT_Count; ++i)
        m_handlers[i] = o.m_handlers[i];
    for (int i = 0; i < SND_Count; ++i)
        m_sounds[i] = o.m_sounds[i];
    m_allowDoubleClicks = o.m_allowDoubleClicks;
    m_helpTip = o.m_helpTip;
    m_disabledHelpTip = o.m_disabledHelpTip;
    // Label and screen are held as names and looked up at each showing; with an empty screen name
    // the copy uses its own screen.
    m_helpTipTextLabel = o.m_helpTipTextLabel;
    m_helpTipScreen = o.m_helpTipScreen;
    m_mouseOver = o.m_mouseOver;
}

}  // namespace UI
