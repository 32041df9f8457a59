#include "Source/Engine/Menus/SubtitleScreen.h"

#include <algorithm>

#include "Source/Engine/NewTaskbar.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI {

std::string SubtitleScreen::NAME;

SubtitleScreen::SubtitleScreen(const char* name) : NewUIScreen(name) { NAME = name != nullptr ? name : ""; }

SubtitleScreen::~SubtitleScreen()
{
    if (m_shutdown)
        m_shutdown();
}

void SubtitleScreen::OnActivate(bool active)
{
    if (active && Root() != nullptr)
        Root()->SetEnabled(true);
}

InterfaceElement* SubtitleScreen::Region(const char* region) const
{
    if (region == nullptr || Root() == nullptr)
        return nullptr;
    return Root()->FindNamedElement(region);
}

NewTextLabel* SubtitleScreen::Label(const char* region) const { return dynamic_cast<NewTextLabel*>(Region(region)); }

bool SubtitleScreen::IsEmpty() const { return m_visibleCount <= 0; }

void SubtitleScreen::SetVisible(InterfaceElement* element, bool visible)
{
    if (element == nullptr || element->GetVisible() == visible)
        return;
    element->SetVisible(visible);
    m_visibleCount += visible ? 1 : -1;
}

uint32_t SubtitleScreen::PackColour(const vector4& colour)
{
    // Out-of-range components are held to the range rather than wrapped round a byte.
    const auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return byte(colour.x) | byte(colour.y) << 8 | byte(colour.z) << 16 | byte(colour.w) << 24;
}

void SubtitleScreen::SetText(const char* region, const wchar_t* text, const vector4& colour, float scroll)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    const wchar_t* shown = text != nullptr ? text : L"";
    if (label->Text().GetText() != shown)
        label->SetText(shown, false);
    const uint32_t packed = PackColour(colour);
    const Color_4b wanted{static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                          static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
    if (label->Text().color != wanted) {
        label->Text().color = wanted;
        label->m_enabledColor = wanted;
        label->FlushLayoutAndText();
    }
    if (TextNeedsScroll(region)) {
        TextSetScroll(region, scroll);
    } else {
        int32_t* offset = label->Text().offset;
        if (offset[0] != 0 || offset[1] != 0) {
            offset[0] = offset[1] = 0;
            label->FlushLayoutAndText();
        }
    }
    SetVisible(label, true);
}

void SubtitleScreen::HideText(const char* region) { SetVisible(Label(region), false); }

bool SubtitleScreen::IsTextVisible(const char* region) const
{
    const NewTextLabel* label = Label(region);
    return label != nullptr && label->GetVisible();
}

bool SubtitleScreen::TextNeedsScroll(const char* region)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return false;
    const int32_t boxHeight = label->CalcSizePixels().y;
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    return textHeight > boxHeight;
}

void SubtitleScreen::TextSetScroll(const char* region, float fraction)
{
    NewTextLabel* label = Label(region);
    if (label == nullptr)
        return;
    const float h = static_cast<float>(label->CalcSizePixels().y);
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    const float H = static_cast<float>(textHeight);
    int32_t vertical = 0;
    if (H > h && H > 0.0f) {
        const float f = std::clamp(fraction, 0.0f, 1.0f);
        const float g = std::clamp((f - h / (2.0f * H)) / (1.0f - h / H), 0.0f, 1.0f);
        vertical = static_cast<int32_t>(-(H - h) * g);
    }
    int32_t* offset = label->Text().offset;
    if (offset[0] != 0 || offset[1] != vertical) {
        offset[0] = 0;
        offset[1] = vertical;
        label->FlushLayoutAndText();
    }
}

void SubtitleScreen::SetIcon(const char* region, Texture* texture)
{
    InterfaceElement* element = Region(region);
    if (element == nullptr)
        return;
    element->m_backgroundGraphic = texture != nullptr ? SharedGraphicFactory::Create(texture, region) : nullptr;
    SetVisible(element, true);
}

void SubtitleScreen::HideIcon(const char* region) { SetVisible(Region(region), false); }

bool SubtitleScreen::IsIconVisible(const char* region) const
{
    const InterfaceElement* element = Region(region);
    return element != nullptr && element->GetVisible();
}

// ---- the speech recall ----

void SpeechRecall::OnPostLoad()
{
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listSpeech"));
    m_itemTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("listItem"));
}

void SpeechRecall::OnActivate(bool active)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Recall, active);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (active && screens != nullptr && screens->FindScreen("ObjectivesList", false) != nullptr)
        screens->DeactivateScreen("ObjectivesList");
}

void SpeechRecall::AddString(const wchar_t* text, Texture* icon)
{
    if (m_list == nullptr || m_itemTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_itemTemplate->clone());
    if (row == nullptr)
        return;
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("text")))
        label->SetText(text != nullptr ? text : L"", false);
    if (icon != nullptr) {
        if (InterfaceElement* image = row->FindNamedElement("icon")) {
            // The speaker portraits are stored upside down.
            std::shared_ptr<Graphic> graphic = SharedGraphicFactory::Create(icon, "icon");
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
