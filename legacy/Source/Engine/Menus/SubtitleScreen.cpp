// This edition's text and graphics of the subtitle regions and of the recalled lines: texts set
// with markup and marked for compiling again, a label's box its own height, graphics from the
// shared factory's instance (SubtitleScreen.h).
#include "Source/Engine/Menus/SubtitleScreen.h"

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI {

namespace {

// Without a texture or a factory the result is an empty pointer; the callers store it as it is, so
// the element ends up with no background graphic.
std::shared_ptr<Graphic> GraphicOf(Texture* texture, const char* name)
{
    SharedGraphicFactory* graphics = SharedGraphicFactory::Instance();
    return texture != nullptr && graphics != nullptr ? graphics->Create(texture, name) : nullptr;
}

}  // namespace

void SubtitleScreen::SetText(const char* region, const wchar_t* text, const vector4& colour, float scroll)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    const wchar_t* shown = text != nullptr ? text : L"";
    // Only a changed text is set, which spares a new compile when the same line is handed in
    // again. A null text counts as an empty one.
    if (label->Text().GetText() != shown)
        label->SetText(shown, true);
    const uint32_t packed = PackColour(colour);
    // The bytes are taken from the lowest up: 0x80FF4020 gives 0x20, 0x40, 0xFF and 0x80.
    const Color_4b wanted{static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                          static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
    if (label->Text().color != wanted) {
        label->Text().color = wanted;
        label->Text().dirty = true;
    }
    // This has to follow the text change above, because the height is measured from the text the
    // label holds now.
    if (TextNeedsScroll(region)) {
        TextSetScroll(region, scroll);
    } else {
        // A short text that follows a scrolled one would otherwise keep the old offset and be
        // drawn shifted.
        int32_t* offset = label->Text().offset;
        if (offset[0] != 0 || offset[1] != 0) {
            offset[0] = offset[1] = 0;
            label->Text().dirty = true;
        }
    }
    SetVisible(label, true);
}

bool SubtitleScreen::TextNeedsScroll(const char* region)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return false;
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    // A text exactly as high as its box still fits: 60 in 60 does not scroll, 61 does.
    return textHeight > label->m_size.height;
}

void SubtitleScreen::TextSetScroll(const char* region, float fraction)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    const int32_t vertical =
        ScrollOffset(static_cast<float>(label->m_size.height), static_cast<float>(textHeight), fraction);
    int32_t* offset = label->Text().offset;
    if (offset[0] != 0 || offset[1] != vertical) {
        offset[0] = 0;
        offset[1] = vertical;
        label->Text().dirty = true;
    }
}

void SubtitleScreen::SetIcon(const char* region, Texture* texture)
{
    InterfaceElement* element = Region(region);
    if (element == nullptr)
        return;
    // A null texture clears the graphic, yet the element is still made visible below.
    element->m_backgroundGraphic = GraphicOf(texture, region);
    SetVisible(element, true);
}

// ---- the speech recall ----

void SpeechRecall::AddString(const wchar_t* text, Texture* portrait)
{
    if (m_list == nullptr || m_itemTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_itemTemplate->clone());
    if (row == nullptr)
        return;
    row->SetName("");
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("text")))
        label->SetText(text != nullptr ? text : L"", true);
    // Without a portrait the icon is not touched, so the row keeps whatever icon the template has.
    InterfaceElement* icon = portrait != nullptr ? row->FindNamedElement("icon") : nullptr;
    if (icon != nullptr) {
        // The speakers' portraits are stored upside down.
        std::shared_ptr<Graphic> graphic = GraphicOf(portrait, "icon");
        if (graphic != nullptr) {
            // The vertical coordinate runs from 1 to 0 instead of 0 to 1, which turns the picture
            // over.
            const float flipped[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            graphic->SetUV(flipped);
        }
        icon->m_backgroundGraphic = graphic;
    }
    row->SetVisible(true);
    m_list->InsertListBoxItem(row, false);
}

}  // namespace UI
