// The static text element: one text, optionally wrapped to its width, shrink-wrapped or
// auto-sized. Game thread only.
#pragma once

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

// Shows one text in the inner rectangle of its layout, giving the text the layout's scale and wrap
// width and, when auto-sized, giving the layout the text's measured size. Enabling or disabling
// the element copies one of the two stored colours into the text, so a colour written only to the
// text is lost at the next switch.
class NewTextLabel : public InterfaceElement {
public:
    NewTextLabel(InterfaceElement* parent, const char* name);
    explicit NewTextLabel(LuaConfig& config);
    NewTextLabel(const NewTextLabel& other);
    ~NewTextLabel() override = default;

    InterfaceElement* clone() const override { return new NewTextLabel(*this); }
    void FlushLayoutAndText() override;
    const char* GetType() const override { return "NewTextLabel"; }
    void Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale) override;
    void Layout_DoAutoSize() override;
    void OnEnable(bool enabled) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    virtual void Draw(Vector_2i, float, Rect_i) {}
    virtual void Update(Vector_2i, float, Rect_i) {}
    virtual void Activate(bool) {}
    virtual void SetText(const wchar_t* text, bool fancy);
    virtual void SetTextc(const char* text, bool fancy);

    void Load(LuaConfig& config);
    void SetWrapping(bool on);
    NewText& Text() { return m_text; }
    bool Wrapping() const { return m_wrapping; }
    bool m_shrinkwrap = false;
    Color_4b m_enabledColor;
    // With zero alpha, a shrink-wrapped background keeps the enabled colour even when drawn
    // disabled.
    Color_4b m_disabledTextColor;

protected:
    void Layout_RefreshWrapping();
    void AfterTextChange(bool changed);

    NewText m_text;
    bool m_wrapping = false;
};

}  // namespace UI
