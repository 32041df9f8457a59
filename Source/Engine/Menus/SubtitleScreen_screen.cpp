// The subtitle screen's and the speech recall's members that do not touch the text or graphics
// of their elements: making and ending, activation, region lookups and the count of shown regions
// (SubtitleScreen.h).
#include "Source/Engine/Menus/SubtitleScreen.h"

#include <algorithm>

#include "Source/Engine/NewTaskbar.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"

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

int32_t SubtitleScreen::ScrollOffset(float h, float H, float fraction)
{
    // A text no taller than its box stays put (and the formula would divide by zero).
    if (!(H > h) || !(H > 0.0f))
        return 0;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const float g = std::clamp((f - h / (2.0f * H)) / (1.0f - h / H), 0.0f, 1.0f);
    return static_cast<int32_t>(-(H - h) * g);
}

void SubtitleScreen::HideText(const char* region) { SetVisible(Label(region), false); }

bool SubtitleScreen::IsTextVisible(const char* region) const
{
    const NewTextLabel* label = Label(region);
    return label != nullptr && label->GetVisible();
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

}  // namespace UI
