// The legacy research information popup: its labels found after loading, the research's texts,
// its place beside the research menu; and which research the menu offers (no cost asked).
#include "Source/Engine/ResearchInfoPopup.h"

#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

bool ResearchOffered(ResearchData& research)
{
    return research.allDependenciesMet(nullptr) && !research.isRestricted() && !research.isDone();
}

void ResearchInfoPopup::OnPostLoad()
{
    m_name = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_description = dynamic_cast<NewTextLabel*>(FindNamedElement("lblDescription"));
    if (m_name != nullptr)
        m_nameFormat = VRK::Game::GetFixedWideFormat(m_name->Text().GetText());
}

void ResearchInfoPopup::SetResearchInfo(const ResearchData* research)
{
    if (research == nullptr)
        return;
    if (m_name != nullptr) {
        wchar_t name[1024] = {};
        FormatCheckedInto(name, 1024, m_nameFormat.c_str(), {research->m_DisplayedName}, GetFileName().c_str(), "lblName");
        m_name->SetText(name, false);
    }
    if (m_description != nullptr)
        m_description->SetText(research->m_Description.c_str(), false);
}

bool ResearchInfoPopup::Popup(int x, int y, int height, unsigned researchId)
{
    if (ms_screen == nullptr)
        return false;
    const ResearchData* research = ResearchOfCurrentPlayer(researchId);
    if (research == nullptr)
        return false;
    ms_screen->SetResearchInfo(research);
    InterfaceElement* root = ms_screen->Root();
    const int width = root != nullptr ? root->m_size.width : ms_screen->GetSize().width;
    ms_screen->Move(x - width, y);
    // The menu's own call gives a height of 0: resized to it, the popup would show nothing.
    if (height > 0)
        ms_screen->Resize(Size{width, height});
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(ms_screen, ePopup);
    return true;
}

void ResearchInfoPopup::Hide()
{
    if (ms_screen != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(ms_screen);
}

}  // namespace UI
