// The text interface controls show (font, pixel size, colour, alignment, offset, drop shadow,
// optional word wrapping and a compiled font-system label), and the static text element that shows
// one. Game thread only.
#pragma once

#include <string>

#include "Source/UserInterface/InterfaceElement.h"

class LuaConfig;

namespace UI {

class NewText {
public:
    explicit NewText(const wchar_t* text = nullptr);
    NewText(const NewText& other);
    explicit NewText(LuaConfig& config);
    NewText& operator=(const NewText& other);
    ~NewText();

    void Load(LuaConfig& config);
    bool SetText(const wchar_t* text, bool fancy);
    bool SetTextc(const char* text, bool fancy);
    void SetWrapWidth(long width);
    void ClearWrap();
    long GetWrapWidth() const { return wrapWidth; }
    const std::wstring& GetText() const { return text; }
    const std::wstring& GetWrappedText() const { return wrapWidth != 0 ? wrappedText : text; }
    void GetSize(long& width, long& height);
    void GetStringSize(const wchar_t* string, long& width, long& height);
    void GetTextCharOffset(const Rect_i& rect, long index, long& x, long& y);
    int GetPixelSize() const;
    void GetMeasurements(int& left, int& top, int& right, int& bottom) const;
    void FlushDirty(const Rect_i& rect, const Rect_i& clip);
    void Draw(const Rect_i& rect, const Rect_i& clip);
    void ConvertSubstringToNewline(const wchar_t* marker);
    const Rect_i& LastRect() const { return lastRect; }
    const Rect_i& LastClip() const { return lastClip; }
    unsigned long Label() const { return label; }
    const std::string& GetName() const { return name; }
    void SetName(const char* n) { name = n != nullptr ? n : ""; }

    uint32_t sector = 0;
    std::wstring text;
    std::wstring wrappedText;
    std::string name = "unnamed";
    std::string font = "default";
    float scale = 1.0f;
    int32_t pixels = -1;
    int32_t rel = 0;
    Color_4b color{255, 255, 255, 255};
    int32_t offset[2] = {0, 0};
    float minShrink = 1.0f;
    int32_t typeFace = 0;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    bool dirty = true;
    bool fancy = false;
    bool dropShadow = false;

private:
    void Rewrap();
    void DestroyLabel();

    unsigned long label;
    Rect_i lastRect, lastClip;
    long wrapWidth = 0;
};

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
    Color_4b m_disabledTextColor;

protected:
    void Layout_RefreshWrapping();
    void AfterTextChange(bool changed);

    NewText m_text;
    bool m_wrapping = false;
};

}  // namespace UI
