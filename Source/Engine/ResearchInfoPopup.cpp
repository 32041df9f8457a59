/*
 * Chooses which upgrades the research menu shows and fills the popup that describes one of them.
 * The menu's side filters a research list down to what is offered, sorts it and keeps one upgrade
 * per priority. The popup's side takes its two labels and their formats once at load, then for
 * each request looks up the research, writes its texts through those formats and places the
 * screen. The static functions act on the single popup in ms_screen, so a request before it exists
 * does nothing.
 */
#include "Source/Engine/ResearchInfoPopup.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

namespace {

constexpr uint32_t kResearchPopupWarnKey = 0x52495050u;

}  // namespace

bool ResearchOffered(ResearchData& research)
{
    // The dependencies are tested with a null ship, as research is not bound to one.
    return research.allDependenciesMet(nullptr) && !research.isRestricted() && research.m_nCost >= 2 && !research.isDone();
}

// Filters, sorts, then thins out. Offered items with priorities 20, 10 and 10 set found to 3, and
// the result holds the first of the two 10s followed by the 20. The pointers are the list's own
// items, so the result must not outlive them.
std::vector<const ResearchData*> ShownUpgrades(const std::list<ResearchData*>& research, int32_t targetKey, uint32_t* found)
{
    std::vector<const ResearchData*> offered;
    for (ResearchData* item : research)
        if (item != nullptr && item->m_targetId == targetKey && ResearchOffered(*item))
            offered.push_back(item);
    if (found != nullptr)
        *found = static_cast<uint32_t>(offered.size());
    // By display priority, ties in list order (the engine's sort is not stable, so the position is
    // the second key).
    std::vector<std::pair<const ResearchData*, size_t>> ordered;
    for (size_t i = 0; i < offered.size(); ++i)
        ordered.emplace_back(offered[i], i);
    VRK::StdLib::Sort::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // Compared as unsigned, so a negative priority sorts after all the others.
        const auto pa = static_cast<uint32_t>(a.first->m_nDisplayPriority);
        const auto pb = static_cast<uint32_t>(b.first->m_nDisplayPriority);
        return pa != pb ? pa < pb : a.second < b.second;
    });
    // Sorting has put equal priorities next to each other, so a look at the last one kept is
    // enough to drop the rest.
    std::vector<const ResearchData*> shown;
    for (const auto& entry : ordered)
        if (shown.empty() || shown.back()->m_nDisplayPriority != entry.first->m_nDisplayPriority)
            shown.push_back(entry.first);
    return shown;
}

void ResearchInfoPopup::OnPostLoad()
{
    m_name = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_description = dynamic_cast<NewTextLabel*>(FindNamedElement("lblDescription"));
    if (m_name == nullptr || m_description == nullptr)
        dbWarningfAux(kResearchPopupWarnKey, "%s: the research information screen \"%s\" has no text label \"%s\"; it shows nothing",
                      GetFileName().c_str(), GetName().c_str(), m_name == nullptr ? "lblName" : "lblDescription");
    // The label's loaded text is the format. It has to be taken now, because SetResearchInfo later
    // overwrites the label with the finished text.
    if (m_name != nullptr)
        m_nameFormat = VRK::Game::GetFixedWideFormat(m_name->Text().GetText());
    if (m_description != nullptr)
        m_descriptionFormat = VRK::Game::GetFixedWideFormat(m_description->Text().GetText());
}

// Needs both labels: with one missing, neither is written.
void ResearchInfoPopup::SetResearchInfo(const ResearchData* research)
{
    if (research == nullptr || m_name == nullptr || m_description == nullptr)
        return;
    wchar_t text[512] = {};
    FormatCheckedInto(text, 512, m_nameFormat.c_str(), {research->m_DisplayedName}, GetFileName().c_str(), "lblName");
    m_name->SetText(text, false);
    FormatCheckedInto(text, 512, m_descriptionFormat.c_str(), {research->m_Description}, GetFileName().c_str(),
                      "lblDescription");
    m_description->SetText(text, false);
}

void ResearchInfoPopup::Popup(int x, int y, int, uint32_t researchId)
{
    if (ms_screen == nullptr)
        return;
    // An id the current player doesn't have ends here, leaving an open popup with its old text and
    // place.
    const ResearchData* research = ResearchOfCurrentPlayer(researchId);
    if (research == nullptr)
        return;
    // The text goes in before the popup is placed.
    ms_screen->SetResearchInfo(research);
    ShowPopupBeside(ms_screen, x, y);
}

void ResearchInfoPopup::Hide() { HidePopup(ms_screen); }

}  // namespace UI
