/*
 * Loads the tutorial screen's help texts, title elements, list and thumbnail, and makes its
 * campaign current whenever it gains the focus. Losing the focus changes nothing.
 */
#include "Source/Engine/Menus/SinglePlayer/TutorialScreen.h"

#include <cwchar>

#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

std::wstring TutorialText(LuaConfig& config, const char* key)
{
    constexpr uint32_t kMax = 256;
    std::string id;
    if (!config.GetString(key, id))
        return std::wstring();
    // The zero-filled buffer has one character more than the limit passed on, so 256 written
    // characters still end in a zero for wcslen.
    std::wstring out(kMax + 1, L'\0');
    // When the conversion fails, the id itself is shown as the text.
    if (!Localizer::ConvertLocIDToLocalized(id.c_str(), out.data(), kMax))
        return Localizer::String2LocString(id);
    // Cuts the unused zeros, which would otherwise count in the string's length.
    out.resize(std::wcslen(out.c_str()));
    return out;
}

}  // namespace

TutorialScreen::TutorialScreen(const char* name) : NewUIScreen(name) {}

TutorialScreen::~TutorialScreen() = default;

void TutorialScreen::OnLoad(LuaConfig& config)
{
    config.GetString("thumbnailPath", m_thumbnailFormat);
    m_completeHelp = TutorialText(config, "completeMsg");
    m_incompleteHelp = TutorialText(config, "incompleteMsg");
    m_lblTitle = FindNamedElement("txtLblTITLE");
    m_lblSubtitle = FindNamedElement("txtLblSUBTITLE");
}

void TutorialScreen::OnPostLoad()
{
    // Looked up again only if OnLoad did not find it.
    if (m_lblTitle == nullptr)
        m_lblTitle = FindNamedElement("txtLblTITLE");
    if (m_lblSubtitle == nullptr)
        m_lblSubtitle = FindNamedElement("txtLblSUBTITLE");
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listTutorials"));
    if (InterfaceElement* frame = FindNamedElement("frmgr1mmapbtga"))
        m_thumbnail = frame->m_backgroundGraphic;
}

void TutorialScreen::OnFocus(bool gained)
{
    if (!gained)
        return;
    CampaignMan::Instance()->SetCampaign(m_campaignName);
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_CAMPAIGN);
}

}  // namespace UI
