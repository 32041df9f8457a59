// The legacy label: an element that shows one text, wrapped to its inner width while wrapping
// is on (the width then stays and the height follows the text when auto-sized). Game thread only.
#pragma once

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

class NewTextLabel : public InterfaceElement {
public:
    NewTextLabel(InterfaceElement* parent, const char* name);
    explicit NewTextLabel(LuaConfig& config);
    NewTextLabel(const NewTextLabel& other);
    ~NewTextLabel() override = default;

    InterfaceElement* clone() const override { return new NewTextLabel(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    void Resize(int width, int height) override;
    void CalcAutoSize() override;

    void Load(LuaConfig& config);
    void SetWrapping(bool on);
    bool Wrapping() const { return m_wrapping; }
    // Virtual: the text input keeps the real text and shows it, or its mask.
    virtual void SetText(const wchar_t* text, bool fancy);
    NewText& Text() { return m_text; }
    const NewText& Text() const { return m_text; }

protected:
    NewText m_text;
    bool m_wrapping = false;
};

}  // namespace UI
