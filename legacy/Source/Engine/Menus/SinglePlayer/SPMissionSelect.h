// The legacy mission select screen, "MissionSelect" (type "SPMissionSelect"): the missions of a
// campaign (up to the profile's highest reached, or all of them) or of the tutorial, each with its
// completion state, the shown mission's thumbnail; start, load a saved game of the campaign,
// reset its progress. One instance at a time. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

namespace UI {

class Graphic;

class NewListBox;

class SPMissionSelect : public NewUIScreen {
public:
    static constexpr const char* NAME = "MissionSelect";
    static constexpr size_t kTextMax = 256;

    explicit SPMissionSelect(const char* name);
    ~SPMissionSelect() override;
    // Gaining the focus makes the screen's campaign current again, rubric 1 (campaign).
    void OnFocus(bool gained) override;
    void OnActivate(bool activating) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // Shows campaign `name`: its missions (only those reached when `reachedOnly`), and the
    // tutorial's titles for "tutorial", the campaign's for any other.
    void SetCampaign(const char* name, bool reachedOnly);
    void FillTutorialListBox(bool reachedOnly);
    // Shows the thumbnail of mission n (from 1).
    void SelectMission(unsigned int n);

    static void StartMissionClicked(InterfaceElement* element);
    static void LoadMissionClicked(InterfaceElement* element);
    static void ResetClicked(InterfaceElement* element);
    static void ResetClicked_Yes(InterfaceElement* element);
    static void TutorialSelected(InterfaceElement* element);
    static void OnListBoxItemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int button);

    const std::string& CampaignName() const { return m_campaignName; }
    NewListBox* List() const { return m_list; }
    // The path of the thumbnail last shown ("" when none loaded).
    const std::string& ThumbnailShown() const { return m_thumbnailShown; }

    static SPMissionSelect* ms_screen;

private:
    InterfaceElement *m_lblCampaignName = nullptr, *m_lblTitle = nullptr, *m_lblSubtitle = nullptr,
                     *m_lblChooseMission = nullptr, *m_lblTitleTutorial = nullptr, *m_lblSubtitleTutorial = nullptr,
                     *m_lblChooseTutorial = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_loadButton = nullptr;
    std::wstring m_incompleteHelp, m_completeHelp;
    std::wstring m_incompleteLabel, m_completeLabel;
    std::string m_thumbnailFormat;
    std::string m_campaignName;
    Color_4b m_completeColor{255, 255, 255, 255}, m_incompleteColor{255, 255, 255, 255};
    InterfaceElement* m_thumbnailFrame = nullptr;
    std::shared_ptr<Graphic> m_thumbnail;
    std::string m_thumbnailShown;
};

}  // namespace UI
