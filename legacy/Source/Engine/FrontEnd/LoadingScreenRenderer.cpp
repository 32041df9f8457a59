#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The description the screen is loaded from when no screen of its name is loaded.
const char* const kLoadingScreenFile = "data:UI\\NewUI\\LoadingScreen.lua";

}  // namespace

// The loaded screen, else the one its description makes (loaded at once, so that the next lookup
// finds it); none without a started interface or without the description.
UI::NewUIScreen* LoadingScreenRenderer::GetScreen()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    if (screens == nullptr || !screens->IsCreated())
        return nullptr;
    if (UI::NewUIScreen* screen = screens->FindScreen(kLoadingScreenName, false))
        return screen;
    if (!FilePath::FileExists(kLoadingScreenFile))
        return nullptr;
    UI::NewUIScreen* screen = screens->LoadScreen(kLoadingScreenFile, kLoadingScreenName, "UIScreen", true);
    if (screen != nullptr && !screens->IsFlushing())
        screens->Flush();
    return screen;
}

namespace {

// The path with its extension (a dot after the last separator) replaced.
std::string WithExtension(const std::string& path, const char* extension)
{
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

// The level's picture as the element's background, in the old picture's rectangle and texture
// coordinates; a level without one leaves the background as it is.
void ReplacePicture(UI::InterfaceElement& element, const std::string& level)
{
    std::string name = WithExtension(level, "dds");
    Texture* texture = TextureRegistry::find(name, true, true, false, "def");
    if (texture == nullptr) {
        name = WithExtension(level, "tga");
        texture = TextureRegistry::find(name, true, true, false, "def");
    }
    if (texture == nullptr) {
        dbTracefAux("LoadingScreen: no picture for the level %s; the screen's own background stays", level.c_str());
        return;
    }
    std::shared_ptr<UI::Graphic> graphic = UI::SharedGraphicFactory::Instance()->Create(texture, name.c_str());
    if (!graphic)
        return;
    if (const std::shared_ptr<UI::Graphic>& old = element.m_backgroundGraphic) {
        float uv[4];
        old->GetUV(uv);
        graphic->SetUV(uv);
        graphic->m_position = old->m_position;
        graphic->m_size = old->m_size;
    }
    element.m_backgroundGraphic = graphic;
    element.m_backgroundGraphicVisible = true;
}

}  // namespace

void LoadingScreenRenderer::ShowScreen(const char* level)
{
    UI::NewUIScreen* screen = GetScreen();
    if (screen == nullptr)
        return;
    UI::NewUIScreenManager::Existing()->ActivateScreen(screen, UI::ePopup);
    ms_progress = dynamic_cast<UI::ProgressBar*>(screen->FindNamedElement(kLoadingProgressName));
    ms_txtLabel = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement(kModuleLabelName));
    if (level != nullptr && level[0] != '\0')
        if (UI::InterfaceElement* background = screen->FindNamedElement(kBackgroundImgName))
            ReplacePicture(*background, level);
    dbTracefAux("LoadingScreen: shown%s%s", level != nullptr && level[0] != '\0' ? " for " : "",
                level != nullptr ? level : "");
    MenuSupport::DrawNow();
}

void LoadingScreenRenderer::HideScreen()
{
    if (ms_progress != nullptr)
        ms_progress->SetProgress(0);
    if (ms_txtLabel != nullptr)
        ms_txtLabel->SetText(L"", false);
    for (UI::NewTextLabel* label : {ms_titleLabel1, ms_titleLabel2})
        if (label != nullptr) {
            label->SetText(L"", false);
            label->SetVisible(false);
        }
    ms_progress = nullptr;
    ms_txtLabel = nullptr;
    ms_titleLabel1 = nullptr;
    ms_titleLabel2 = nullptr;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    if (screens == nullptr || !screens->IsCreated())
        return;
    if (UI::NewUIScreen* screen = screens->FindScreen(kLoadingScreenName, false)) {
        screens->DeactivateScreen(screen);
        dbTracefAux("LoadingScreen: hidden");
    }
}

void LoadingScreenRenderer::UpdateCallback(int step, int count, const wchar_t* text)
{
    if (ms_progress != nullptr) {
        // A list of fewer than four modules is an empty bar, never a reversed range.
        ms_progress->m_min = 0;
        ms_progress->m_max = std::max(count - 4, 0);
        ms_progress->SetProgress(step - 2);
    }
    if (ms_txtLabel != nullptr)
        ms_txtLabel->SetText(text != nullptr ? text : L"", false);
    dbTracefAux("LoadingScreen: step %d of %d (%ls)", step, count, text != nullptr ? text : L"");
    MenuSupport::DrawNow();
}
