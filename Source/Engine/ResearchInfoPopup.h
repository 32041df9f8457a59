// The research information popup (class "ResearchInfo"): the name and description of the upgrade
// under the mouse, through the formats its labels hold when loaded, placed with its right edge at
// the point it is given. The making and ending both editions share (ResearchInfoPopup_life.cpp);
// each edition's placing in the seam ResearchInfoPopupOwn.h. Also the research menu's rules for what it lists: which research is
// offered and which upgrade buttons of one target show. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"

class ResearchData;

namespace UI {

class NewTextLabel;

// Whether the research menu offers the research: its dependencies met, not restricted, not done;
// this edition also asks a cost of at least 2 (research of cost 0 or 1 is granted, never bought).
bool ResearchOffered(ResearchData& research);

// The upgrades the menu shows for one target key, from the research list in order: the offered
// research of that key, sorted by display priority (equal priorities keep their order), of each
// priority only the first. `found` is the number of offered research of the key before that choice.
std::vector<const ResearchData*> ShownUpgrades(const std::list<ResearchData*>& research, int32_t targetKey,
                                               uint32_t* found);

class ResearchInfoPopup : public NewUIScreen {
public:
    explicit ResearchInfoPopup(const char* name);
    ~ResearchInfoPopup() override;
    void OnPostLoad() override;

    static void Hide();
    void SetResearchInfo(const ResearchData* research);
    // The current player's research of that id; null, warned about, when it has none.
    static const ResearchData* ResearchOfCurrentPlayer(uint32_t researchId);

    static ResearchInfoPopup* ms_screen;

    NewTextLabel* m_name = nullptr;
    NewTextLabel* m_description = nullptr;
    std::wstring m_nameFormat;

#include "Source/Engine/ResearchInfoPopupOwn.h"
};

}  // namespace UI
