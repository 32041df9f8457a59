/*
 * Activates the loading screen, gives its background the level's picture or movie, and moves the
 * progress bar while a load runs. ShowScreen looks the bar up and keeps it in ms_progress,
 * UpdateCallback writes through that pointer, and HideScreen blanks and drops it together with the
 * two title labels. ShowScreen and UpdateCallback each end by drawing a frame. Showing and hiding
 * depend on GetScreen, so without a created screen manager both return early.
 */
#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

UI::NewUIScreen* LoadingScreenRenderer::GetScreen()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return nullptr;
    return screens->FindScreen(kLoadingScreenName, false);
}

namespace {

// The path without its extension (a dot after the last separator), so that another can be put on.
std::string WithoutExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/:");
    // The last separator matters because a folder may contain a dot: "a.b/level" comes back whole,
    // while "maps/level.x" gives "maps/level".
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot);
    return path;
}

// A new movie for the element from the path (the element's own volume), when one opens.
void ReplaceMovie(UI::InterfaceElement& element, const std::string& stem)
{
    VideoInterface* movies = VideoInterface::GetInstance();
    if (movies == nullptr)
        return;
    char path[1024];
    const std::string alias = stem + ".webm";
    // strcpy checks no bounds, so an alias that does not fit with its terminator ends here: 1023
    // characters is the longest that passes. On this and every other early return the element
    // keeps its current movie.
    if (alias.size() >= sizeof(path))
        return;
    std::strcpy(path, alias.c_str());
    if (!FilePath::ConvertFromAlias(path, SM_Read, false))
        return;
    if (Video* video = movies->CreateVideo(path, nullptr, 0, element.m_videoVolume))
        element.SetBackgroundVideo(video);
}

// The picture of the path as the element's background, keeping the old graphic's texture
// rectangle and drawing values.
void ReplacePicture(UI::InterfaceElement& element, const std::string& stem)
{
    std::string name = stem + ".dds";
    // Only the .dds name is tested for existence. A missing .tga shows up as a null texture below,
    // and the old background then stays.
    if (!FilePath::FileExists(name.c_str()))
        name = stem + ".tga";
    Texture* texture = TextureRegistry::find(name, true, true, false, "def");
    if (texture == nullptr)
        return;
    std::shared_ptr<UI::SharedGraphic> graphic = UI::SharedGraphicFactory::Create(texture, name.c_str());
    if (!graphic)
        return;
    // The reference names the element's own member, so these values must be copied before the
    // assignment below replaces the graphic. An element without a graphic leaves the new one with
    // its own defaults.
    if (const std::shared_ptr<UI::SharedGraphic>& old = element.m_backgroundGraphic) {
        float uv[4];
        old->GetUV(uv);
        graphic->SetUV(uv);
        graphic->SetColor(old->GetColor());
        graphic->SetScale(old->GetScale());
        graphic->SetVisible(old->GetVisible());
    }
    element.m_backgroundGraphic = graphic;
    element.m_backgroundGraphicVisible = true;
}

}  // namespace

void LoadingScreenRenderer::ShowScreen(const char* path)
{
    UI::NewUIScreen* screen = GetScreen();
    if (screen == nullptr)
        return;
    UI::NewUIScreenManager::i()->ActivateScreen(screen, UI::ST_Add);
    // A missing element, or one of another type, gives null; UpdateCallback then only draws.
    ms_progress = dynamic_cast<UI::ProgressBar*>(screen->FindNamedElement(kLoadingProgressName));
    UI::InterfaceElement* background = screen->FindNamedElement(kBackgroundImgName);
    if (path != nullptr && path[0] != '\0' && background != nullptr) {
        const std::string stem = WithoutExtension(path);
        // What the screen already holds decides the kind: a movie is replaced by a movie, anything
        // else by a picture.
        if (background->GetBackgroundVideo() != nullptr)
            ReplaceMovie(*background, stem);
        else
            ReplacePicture(*background, stem);
    }
    // Tested outside the path block, so a movie that belongs to the screen itself also turns
    // updating on. HideScreen uses the same test to turn it off.
    if (background != nullptr && background->GetBackgroundVideo() != nullptr)
        MenuSupport::SetUpdateDuringLoading(true);
    MenuSupport::DrawNow();
}

// stand-in: none
void LoadingScreenRenderer::HideScreen()
{
    StandIn::record("LoadingScreenRenderer::HideScreen");
    UI::NewUIScreen* screen = GetScreen();
    if (screen == nullptr)
        return;
    UI::InterfaceElement* background = screen->FindNamedElement(kBackgroundImgName);
    if (background != nullptr && background->GetBackgroundVideo() != nullptr)
        MenuSupport::SetUpdateDuringLoading(false);
    if (ms_progress != nullptr) {
        // The bar is emptied before the pointer is dropped, so the next showing does not start
        // with the old progress and text.
        ms_progress->SetProgressAsRatio(0.0f);
        ms_progress->Text().SetText(L"", false);
        ms_progress = nullptr;
    }
    // The loop runs over the addresses of the static pointers, so that the assignment at its end
    // clears the members themselves and not copies.
    for (UI::NewTextLabel** label : {&ms_titleLabel1, &ms_titleLabel2}) {
        if (*label != nullptr) {
            (*label)->SetText(L"", false);
            (*label)->SetVisible(false);
        }
        *label = nullptr;
    }
    UI::NewUIScreenManager::i()->DeactivateScreen(screen);
}

// stand-in: none
void LoadingScreenRenderer::UpdateCallback(int done, int total, const wchar_t* text)
{
    StandIn::record("LoadingScreenRenderer::UpdateCallback", static_cast<uint32_t>(done));
    if (ms_progress != nullptr) {
        // The first two and the last two steps are the loader's own; a count of fewer than four
        // steps is an empty bar, never a reversed range.
        ms_progress->m_min = 0;
        // With a total of 10 the range is 0 to 6: done 2 is the empty bar and done 8 the full one.
        ms_progress->m_max = std::max(total - 4, 0);
        ms_progress->SetProgress(done - 2);
        ms_progress->Text().SetText(text != nullptr ? text : L"", false);
    }
    MenuSupport::DrawNow();
}
