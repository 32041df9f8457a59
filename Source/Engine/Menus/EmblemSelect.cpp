#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/Image.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

const char* const EmblemSelect::kFolders[4] = {"BADGES:", "DATA:badges", "PROFILES:badges", "BIN:badges"};

namespace {

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

bool HELP_IsLegalSize(int width, int height)
{
    return width >= 64 && width <= 256 && height >= 64 && height <= 256 && PowerOfTwo(width) && PowerOfTwo(height);
}

namespace EmblemSelectParts {

bool SizeUsable(int width, int height) { return HELP_IsLegalSize(width, height); }

bool DDSSize(ByteStream& stream, int& width, int& height) { return imageGetDDSSize(stream, width, height); }

void ConnectAccept(NewButton& button)
{
    if (!button.m_clickSignal.Contains(&EmblemSelect::OnAccept))
        button.m_clickSignal.Connect(&EmblemSelect::OnAccept);
}

}  // namespace EmblemSelectParts

using namespace EmblemSelectParts;

void EmblemSelect::Fill()
{
    if (m_list == nullptr || m_template == nullptr)
        return;
    for (const char* folder : kFolders) {
        char pattern[512];
        std::snprintf(pattern, sizeof(pattern), "%s/*.*", folder);
        char name[kStreamNameMax + 1] = {};
        FilePath::FindState state;
        for (bool found = FilePath::FindFirst(pattern, name, &state); found; found = FilePath::FindNext(name, &state)) {
            std::string file = name;
            const size_t slash = file.find_last_of("/\\:");
            if (slash != std::string::npos)
                file = file.substr(slash + 1);
            if (!Listed(file))
                continue;
            auto* item = dynamic_cast<ListBoxItem*>(m_template->clone());
            if (item == nullptr)
                continue;
            item->MouseSignalOf(MS_DoubleClicked).Connect(&EmblemSelect::OnEmblemDoubleClicked);
            char path[768];
            std::snprintf(path, sizeof(path), "%s/%s", folder, file.c_str());
            InterfaceElement* image = item->FindNamedElement("emblem");
            if (image != nullptr && image->m_backgroundGraphic) {
                if (Usable(path, file)) {
                    std::shared_ptr<Graphic> graphic = SharedGraphicFactory::Create(image->m_backgroundGraphic);
                    if (graphic && graphic->TryLoad(path))
                        image->m_backgroundGraphic = graphic;
                } else {
                    image->SetVisible(false);
                    if (InterfaceElement* error = item->FindNamedElement("imageError"))
                        error->SetVisible(true);
                    item->SetEnabled(false);
                }
            }
            item->SetVisible(true);
            item->SetHelpTip(Localizer::String2LocString(path).c_str());
            m_list->InsertListBoxItem(item, false);
        }
    }
    m_filled = true;
}

void EmblemSelect::OnActivate(bool activate)
{
    if (!activate)
        return;
    if (!m_filled)
        Fill();
    PlayerSetup* setup = PlayerSetup::Find();
    if (setup == nullptr || m_list == nullptr)
        return;
    int r = 0, g = 0, b = 0;
    setup->GetTeamColor(r, g, b);
    Color_4b colour;
    colour.r = static_cast<uint8_t>(r);
    colour.g = static_cast<uint8_t>(g);
    colour.b = static_cast<uint8_t>(b);
    colour.a = 255;
    const std::vector<ListBoxItem*>& items = m_list->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        ListBoxItem* item = items[i];
        if (item == nullptr)
            continue;
        item->m_backgroundColor = colour;
        item->m_backgroundGraphicColor = colour;
        item->m_disabledColor = colour;
        const std::wstring& tip = item->GetHelpTip();
        if (EmblemNameSameNoCase(std::string(tip.begin(), tip.end()), setup->Emblem())) {
            // A disabled item is still the one preselected when it is the current emblem.
            const bool enabled = item->GetEnabled();
            item->SetEnabled(true);
            m_list->SelectItem(static_cast<int>(i));
            item->SetEnabled(enabled);
        }
    }
}

}  // namespace UI
