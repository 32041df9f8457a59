// How the subtitle screen and the speech recall reach this edition's labels and graphics: a label's
// box height, marking its text for laying out again, its text colour, whether texts take markup,
// a graphic of a texture and a recalled line's new item. Included by SubtitleScreen.cpp alone.
#pragma once

#include <memory>

#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI::SubtitleText {

constexpr bool kFancy = false;

inline int32_t BoxHeight(NewTextLabel* label) { return label->CalcSizePixels().y; }

inline void Relayout(NewTextLabel* label) { label->FlushLayoutAndText(); }

inline void SetColour(NewTextLabel* label, const Color_4b& colour)
{
    label->Text().color = colour;
    label->m_enabledColor = colour;
    label->FlushLayoutAndText();
}

inline std::shared_ptr<Graphic> GraphicOf(Texture* texture, const char* name)
{
    return texture != nullptr ? SharedGraphicFactory::Create(texture, name) : nullptr;
}

inline void PrepareItem(ListBoxItem*) {}

// A region's text has just been shown.
inline void Shown(const char*) {}

}  // namespace UI::SubtitleText
