// The subtitle regions' texts, colours, scrolling and icons and the recalled lines, over each
// edition's labels and graphics (SubtitleScreenText.h).
#include "Source/Engine/Menus/SubtitleScreen.h"

#include "Source/Engine/Menus/SubtitleScreenText.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

void SubtitleScreen::SetText(const char* region, const wchar_t* text, const vector4& colour, float scroll)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    const wchar_t* shown = text != nullptr ? text : L"";
    if (label->Text().GetText() != shown)
        label->SetText(shown, SubtitleText::kFancy);
    const uint32_t packed = PackColour(colour);
    const Color_4b wanted{static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                          static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
    if (label->Text().color != wanted)
        SubtitleText::SetColour(label, wanted);
    if (TextNeedsScroll(region)) {
        TextSetScroll(region, scroll);
    } else {
        int32_t* offset = label->Text().offset;
        if (offset[0] != 0 || offset[1] != 0) {
            offset[0] = offset[1] = 0;
            SubtitleText::Relayout(label);
        }
    }
    if (!label->GetVisible()) {
        SetVisible(label, true);
        SubtitleText::Shown(region);
    }
}

bool SubtitleScreen::TextNeedsScroll(const char* region)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return false;
    const int32_t boxHeight = SubtitleText::BoxHeight(label);
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    return textHeight > boxHeight;
}

void SubtitleScreen::TextSetScroll(const char* region, float fraction)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    const float h = static_cast<float>(SubtitleText::BoxHeight(label));
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    const float H = static_cast<float>(textHeight);
    const int32_t vertical = ScrollOffset(h, H, fraction);
    int32_t* offset = label->Text().offset;
    if (offset[0] != 0 || offset[1] != vertical) {
        offset[0] = 0;
        offset[1] = vertical;
        SubtitleText::Relayout(label);
    }
}

void SubtitleScreen::SetIcon(const char* region, Texture* texture)
{
    InterfaceElement* element = Region(region);
    if (element == nullptr)
        return;
    element->m_backgroundGraphic = SubtitleText::GraphicOf(texture, region);
    SetVisible(element, true);
}

// ---- the speech recall ----

void SpeechRecall::AddString(const wchar_t* text, Texture* icon)
{
    if (m_list == nullptr || m_itemTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_itemTemplate->clone());
    if (row == nullptr)
        return;
    SubtitleText::PrepareItem(row);
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("text")))
        label->SetText(text != nullptr ? text : L"", SubtitleText::kFancy);
    if (icon != nullptr) {
        if (InterfaceElement* image = row->FindNamedElement("icon")) {
            // The speaker portraits are stored upside down.
            std::shared_ptr<Graphic> graphic = SubtitleText::GraphicOf(icon, "icon");
            if (graphic != nullptr) {
                const float flipped[4] = {0.0f, 1.0f, 1.0f, 0.0f};
                graphic->SetUV(flipped);
            }
            image->m_backgroundGraphic = graphic;
        }
    }
    row->SetVisible(true);
    m_list->InsertListBoxItem(row, false);
}

}  // namespace UI
