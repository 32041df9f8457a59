// The older, smaller form of the mission select screen (type "TutorialScreen"): its titles, the
// list "listTutorials" and the thumbnail of "frmgr1mmapbtga"; it fills no list of its own. Its
// campaign name is never set, so gaining the focus makes an empty campaign name current. Game
// thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class Graphic;
class NewListBox;

class TutorialScreen : public NewUIScreen {
public:
    explicit TutorialScreen(const char* name);
    ~TutorialScreen() override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnFocus(bool gained) override;

    NewListBox* List() const { return m_list; }
    const std::string& ThumbnailFormat() const { return m_thumbnailFormat; }
    const std::wstring& CompleteHelp() const { return m_completeHelp; }
    const std::wstring& IncompleteHelp() const { return m_incompleteHelp; }

private:
    InterfaceElement* m_lblTitle = nullptr;
    InterfaceElement* m_lblSubtitle = nullptr;
    NewListBox* m_list = nullptr;
    std::wstring m_incompleteHelp, m_completeHelp;
    std::string m_thumbnailFormat;
    std::string m_campaignName;
    std::shared_ptr<Graphic> m_thumbnail;
};

}  // namespace UI
