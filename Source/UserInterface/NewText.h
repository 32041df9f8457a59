// The text interface controls show (font, pixel size, colour, alignment, offset, drop shadow,
// optional word wrapping and a compiled font-system label; its fields in NewTextFields.h), and the
// static text element that shows one (NewTextLabel.h). Game thread only.
#pragma once

#include <string>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextFields.h"

class LuaConfig;

namespace UI {

class NewText : public NewTextFields {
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

private:
    void Rewrap();
    void DestroyLabel();
};

}  // namespace UI

// The element that shows one text.
#include "Source/UserInterface/NewTextLabel.h"
