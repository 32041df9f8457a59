// The loading screen's element names, remembered elements and titles, which both editions share.
#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"

#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"

const char* const kLoadingScreenName = "LoadingScreen";
const char* const kBackgroundImgName = "bgImage";
const char* const kLoadingProgressName = "loadingProgress";
const char* const kModuleLabelName = "moduleLabel";
const char* const kTitleLabelName1 = "titleLabel1";
const char* const kTitleLabelName2 = "titleLabel2";

UI::ProgressBar* LoadingScreenRenderer::ms_progress = nullptr;
UI::NewTextLabel* LoadingScreenRenderer::ms_txtLabel = nullptr;
UI::NewTextLabel* LoadingScreenRenderer::ms_titleLabel1 = nullptr;
UI::NewTextLabel* LoadingScreenRenderer::ms_titleLabel2 = nullptr;

namespace {

// A null text blanks and hides the label, while an empty string leaves it visible without text.
// Visibility is set both ways, so a label hidden earlier comes back with its next title.
void ShowTitle(UI::NewTextLabel* label, const wchar_t* text)
{
    if (label == nullptr)
        return;
    label->SetText(text != nullptr ? text : L"", false);
    label->SetVisible(text != nullptr);
}

}  // namespace

void LoadingScreenRenderer::ShowScreenWithTitle(const char* path, const wchar_t* title1, const wchar_t* title2)
{
    UI::NewUIScreen* screen = GetScreen();
    if (screen == nullptr)
        return;
    // A label that is missing or of another type becomes null, which ShowTitle skips and
    // HideScreen tolerates.
    ms_titleLabel1 = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement(kTitleLabelName1));
    ms_titleLabel2 = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement(kTitleLabelName2));
    ShowTitle(ms_titleLabel1, title1);
    ShowTitle(ms_titleLabel2, title2);
    // This comes last because ShowScreen draws a frame, and the titles must be set by then to
    // appear in it.
    ShowScreen(path);
}
