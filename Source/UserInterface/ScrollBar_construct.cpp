// The scroll bar's members both editions share: the constructors (the sub-elements made by Init,
// then the default style copied, the description loaded or the other bar copied), the destructor
// and the thumb's copies and release.
#include "Source/UserInterface/ScrollBar.h"

#include "Source/UserInterface/StyleSheet.h"

namespace UI {

// ---- thumb ----

ScrollBarTrackButton::ScrollBarTrackButton(const ScrollBarTrackButton& other) : NewButton(other)
{
    m_owner = other.m_owner;
    m_grabOffset = other.m_grabOffset;
}

ScrollBarTrackButton& ScrollBarTrackButton::operator=(const ScrollBarTrackButton& other)
{
    NewButton::operator=(other);
    m_owner = other.m_owner;
    m_grabOffset = other.m_grabOffset;
    return *this;
}

void ScrollBarTrackButton::OnMouseReleased(const Vector_2i& point, const MouseButton& button)
{
    NewButton::OnMouseReleased(point, button);
    if (m_owner != nullptr)
        m_owner->m_releaseSignal.Fire(static_cast<InterfaceElement*>(m_owner));
    m_grabOffset = Vector_2i{};
}

// ---- bar ----

NewScrollBar::NewScrollBar(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name)
{
    Init();
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultScrollBarStyle(), name);
}

NewScrollBar::NewScrollBar(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    Init();
    Load(config);
}

NewScrollBar::NewScrollBar(const NewScrollBar& other) : InterfaceElement(nullptr, nullptr)
{
    Init();
    *this = other;
}

NewScrollBar::~NewScrollBar()
{
    RemoveChildR(m_decrease);
    RemoveChildR(m_increase);
    RemoveChildR(m_track);
    delete m_btnUp;
    delete m_btnDown;
    delete m_btnRight;
    delete m_btnLeft;
    delete m_trackVer;
    delete m_trackHorz;
}

}  // namespace UI
