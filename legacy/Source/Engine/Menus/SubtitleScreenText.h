// How the subtitle screen and the speech recall reach this edition's labels and graphics: a label's
// box is its own height, texts take markup and are marked for compiling again, graphics come from
// the shared factory's instance and a recalled line's item has no name. Included by
// SubtitleScreen.cpp alone.
#pragma once

#include <memory>

#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI::SubtitleText {

constexpr bool kFancy = true;

inline int32_t BoxHeight(NewTextLabel* label) { return label->m_size.height; }

inline void Relayout(NewTextLabel* label) { label->Text().dirty = true; }

inline void SetColour(NewTextLabel* label, const Color_4b& colour)
{
    label->Text().color = colour;
    label->Text().dirty = true;
}

inline std::shared_ptr<Graphic> GraphicOf(Texture* texture, const char* name)
{
    SharedGraphicFactory* graphics = SharedGraphicFactory::Instance();
    return texture != nullptr && graphics != nullptr ? graphics->Create(texture, name) : nullptr;
}

inline void PrepareItem(ListBoxItem* item) { item->SetName(""); }

// A region's text has just been shown: traced, so that the program's log tells it.
inline void Shown(const char* region) { dbTracefAux("SubtitleScreen: %s shown", region); }

}  // namespace UI::SubtitleText
