// The single-player mission select screen, "MissionSelect": the missions of a campaign (in order up
// to the profile's highest mission, or all of them for the tutorial) or, without a campaign, the
// extra content; a thumbnail of the shown mission, start, load a saved game of it, reset its
// progress. An extra with several missions turns the list into its missions; back returns. One
// instance at a time. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class Graphic;

namespace UI {

class NewListBox;

class SPMissionSelect : public NewUIScreen {
public:
    static constexpr const char* NAME = "MissionSelect";
    static constexpr size_t kTextMax = 256;

    explicit SPMissionSelect(const char* name);
    ~SPMissionSelect() override;
    void OnFocus(bool gained) override;
    void OnActivate(bool activating) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // Shows the campaign `name` (its missions, in order up to the highest reached when `ordered`),
    // or with an empty name the extra content.
    void SetCampaign(const char* name, bool ordered);
    void FillTutorialListBox(bool ordered);
    // Shows mission n (or extras entry n), counted from 1.
    void SelectMission(unsigned int n);
    // The selected item's number + 1; without a selection 1 for a campaign, -1 for the extras.
    int GetSelectedMissionIndex() const;

    static void StartMissionClicked(InterfaceElement* element);
    static void BackClicked(InterfaceElement* element);
    static void LoadMissionClicked(InterfaceElement* element);
    static void ResetClicked(InterfaceElement* element);
    static void ResetClicked_Yes(InterfaceElement* element);
    static void TutorialSelected(InterfaceElement* element);
    static void OnListBoxItemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int button);
    static void OnListBoxItemAccept(InterfaceElement* element);

    const std::string& CampaignName() const { return m_campaignName; }
    NewListBox* List() const { return m_list; }
    InterfaceElement* LoadButton() const { return m_loadButton; }
    InterfaceElement* ResetButton() const { return m_resetButton; }
    InterfaceElement* Title() const { return m_title; }
    // The path of the thumbnail last shown ("" when none loaded).
    const std::string& ThumbnailShown() const { return m_thumbnailShown; }

    static SPMissionSelect* ms_screen;

private:
    // The item of list position `position` refilled with its extras entry's texts.
    void ResetExtrasItem(int position);
    bool ShowThumbnail(const std::string& path);

    InterfaceElement* m_title = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_loadButton = nullptr;
    InterfaceElement* m_resetButton = nullptr;
    std::wstring m_incompleteHelp, m_completeHelp, m_incompleteLabel, m_completeLabel, m_extrasTitle;
    std::string m_thumbnailFormat, m_thumbnailFormatDds;
    std::string m_campaignName;
    InterfaceElement* m_thumbnailFrame = nullptr;
    std::shared_ptr<Graphic> m_thumbnail;
    Color_4b m_completeColor{255, 255, 255, 255}, m_incompleteColor{255, 255, 255, 255};
    std::string m_thumbnailShown;
};

}  // namespace UI
