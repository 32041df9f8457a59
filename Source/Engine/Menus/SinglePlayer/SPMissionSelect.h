// The single-player mission select screen, "MissionSelect": the missions of a campaign (in order up
// to the profile's highest mission, or all of them for the tutorial) or, in this edition, without a
// campaign, the extra content; a thumbnail of the shown mission, start, load a saved game of it,
// reset its progress. An extra with several missions turns the list into its missions; back
// returns. One instance at a time. Game thread only.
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
    // The path of the thumbnail last shown ("" when none loaded).
    const std::string& ThumbnailShown() const { return m_thumbnailShown; }

    static SPMissionSelect* ms_screen;

    // The screen's elements, texts and thumbnail, and their accessors (each edition's own).
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelectFields.h"
};

}  // namespace UI
