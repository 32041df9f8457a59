// The primitive renderer's text functions as the text controls call them: each reads the text's
// look and goes on as for any look. The one place that knows the text's fields.
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/RenderUIPrim.h"

namespace RenderUIPrim {

UITextLook LookOf(const UI::NewText& text)
{
    UITextLook look;
    look.font = &text.font;
    look.colour = text.color;
    look.hAlign = text.hAlign;
    look.vAlign = text.vAlign;
    look.dropShadow = text.dropShadow;
    look.fancy = text.fancy;
    look.text = &text.GetWrappedText();
    return look;
}

void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CompileWText(label, rect, clip, LookOf(text));
}

void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CompileWTextFancy(label, rect, clip, LookOf(text));
}

void RenderWText(const UI::NewText& text, unsigned long label)
{
    if (UIRenderProxy* proxy = GetRenderProxy())
        proxy->RenderText(text, label);
}

void WrapWTextFancy(const std::wstring& text, long width, std::wstring& out, const UI::NewText& style)
{
    WrapWTextFancy(text, width, out, LookOf(style));
}

void GetTextSize(const UI::NewText& text, long& width, long& height) { GetTextSize(LookOf(text), width, height); }

void GetTextSizeFancy(const UI::NewText& text, long& width, long& height)
{
    GetTextSizeFancy(LookOf(text), width, height);
}

void GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    GetTextCharOffset(LookOf(text), rect, index, x, y);
}

void GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    GetTextCharOffsetFancy(LookOf(text), rect, index, x, y);
}

}  // namespace RenderUIPrim
