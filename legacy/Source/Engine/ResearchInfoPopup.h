// The legacy research information popup (class "ResearchInfo"): the name (through the format its
// "lblName" held when loaded) and the description of the upgrade under the mouse, placed with its
// right edge at the point it is given. Also which research the research menu offers. Game thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"

class ResearchData;

namespace UI {

class NewTextLabel;

// Whether the research can be started now: available (its own prerequisite test), not
// restricted and not yet researched.
bool ResearchOffered(ResearchData& research);

class ResearchInfoPopup : public NewUIScreen {
public:
    explicit ResearchInfoPopup(const char* name);
    ResearchInfoPopup(const ResearchInfoPopup&) = delete;
    ResearchInfoPopup& operator=(const ResearchInfoPopup&) = delete;
    ~ResearchInfoPopup() override;
    void OnPostLoad() override;

    // The current player's research of that id shown with the popup's right edge at x and its top
    // at y; a height of 0 keeps the popup's own. False without the popup or the research.
    static bool Popup(int x, int y, int height, unsigned researchId);
    static void Hide();
    void SetResearchInfo(const ResearchData* research);

    static ResearchInfoPopup* ms_screen;

    NewTextLabel* m_name = nullptr;
    NewTextLabel* m_description = nullptr;
    std::wstring m_nameFormat;
};

}  // namespace UI
