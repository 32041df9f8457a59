// Where a character of a text sits, both editions': measured where the text is drawn, the
// rectangle moved by the text's offset.
#include "Source/UserInterface/NewText.h"

#include "Source/UserInterface/RenderUIPrim.h"

namespace UI {

void NewText::GetTextCharOffset(const Rect_i& rect, long index, long& x, long& y)
{
    const Rect_i moved{rect.x + offset[0], rect.y + offset[1], rect.width, rect.height};
    if (fancy)
        RenderUIPrim::GetTextCharOffsetFancy(*this, moved, index, x, y);
    else
        RenderUIPrim::GetTextCharOffset(*this, moved, index, x, y);
}

}  // namespace UI
