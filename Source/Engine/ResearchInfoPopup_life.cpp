// The research popup's making and ending and its research lookup, both editions': the one popup
// is the static's.
#include "Source/Engine/ResearchInfoPopup.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

// Null until a popup is constructed and again once that one is destroyed, so users must test it
// first.
ResearchInfoPopup* ResearchInfoPopup::ms_screen = nullptr;

namespace {

constexpr uint32_t kResearchPopupLifeWarnKey = 0x52495050u;

}  // namespace

ResearchInfoPopup::ResearchInfoPopup(const char* name) : NewUIScreen(name)
{
    // A second popup is only warned about: it still takes over the static, and the earlier one is
    // no longer reached through it.
    dbWarningfAuxExpr(ms_screen == nullptr, kResearchPopupLifeWarnKey, "More then one ReasearchInfoPopup is being created");
    ms_screen = this;
}

ResearchInfoPopup::~ResearchInfoPopup()
{
    // An earlier popup destroyed late must not clear the pointer to its successor.
    if (ms_screen == this)
        ms_screen = nullptr;
}

// No universe, no current player and an unknown id all end in the same warning and a null result.
const ResearchData* ResearchInfoPopup::ResearchOfCurrentPlayer(uint32_t researchId)
{
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    const ResearchData* research = player != nullptr ? player->m_ResearchManager.GetResearchData(researchId) : nullptr;
    if (research == nullptr)
        dbWarningfAux(kResearchPopupLifeWarnKey, "ResearchInfoPopup could not find research data for id %d", static_cast<int>(researchId));
    return research;
}

}  // namespace UI
