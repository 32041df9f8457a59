// This edition's members of the emblem screen: the list is filled once from the game's badges and
// then the player's ("DATA:badges", "PROFILES:badges"), an image being usable only at 64 x 64
// pixels; every activation tints the items with the player setup screen's team colour and selects
// its emblem again. Which files are listed and usable, the elements and the accept are both
// editions' (Source/Engine/Menus/EmblemSelect_accept.cpp).
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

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

namespace {

// The game's badges first, then the player's.
const char* const kLegacyFolders[2] = {"DATA:badges", "PROFILES:badges"};
constexpr int kEmblemSide = 64;

}  // namespace

namespace EmblemSelectParts {

bool SizeUsable(int width, int height) { return width == kEmblemSide && height == kEmblemSide; }

bool DDSSize(ByteStream& stream, int& width, int& height)
{
    _DDSURFACEDESC2 header;
    bool hasMips = false;
    TextureFormat format{};
    if (!imageValidateDDSHeader(stream, header, hasMips, format))
        return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

void ConnectAccept(NewButton& button)
{
    for (NewButton::ClickedCallback callback : button.m_buttonClickedCallbacks)
        if (callback == &EmblemSelect::OnAccept)
            return;
    button.m_buttonClickedCallbacks.push_back(&EmblemSelect::OnAccept);
}

}  // namespace EmblemSelectParts

using namespace EmblemSelectParts;

void EmblemSelect::Fill()
{
    if (m_list == nullptr || m_template == nullptr)
        return;
    for (const char* folder : kLegacyFolders) {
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
            item->m_mouseDoubleClickedCallbacks.push_back(&EmblemSelect::OnEmblemDoubleClicked);
            item->m_allowDoubleClicks = true;
            char path[768];
            std::snprintf(path, sizeof(path), "%s/%s", folder, file.c_str());
            InterfaceElement* image = item->FindNamedElement("emblem");
            if (image != nullptr && image->m_backgroundGraphic != nullptr) {
                if (Usable(path, file)) {
                    const Graphic& model = *image->m_backgroundGraphic;
                    std::shared_ptr<Graphic> picture = SharedGraphicFactory::Instance()->Create(path);
                    if (picture != nullptr) {
                        picture->m_position = model.m_position;
                        picture->m_size = model.m_size;
                        picture->m_uL = model.m_uL, picture->m_vT = model.m_vT;
                        picture->m_uR = model.m_uR, picture->m_vB = model.m_vB;
                        image->m_backgroundGraphic = picture;
                    }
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
    const Color_4b colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
    const std::string& current = setup->Emblem();
    const std::vector<ListBoxItem*> items = m_list->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        ListBoxItem* item = items[i];
        item->m_backgroundColor = colour;
        item->m_overColor = colour;
        item->m_pressedColor = colour;
        const std::wstring& tip = item->GetHelpTip();
        if (EmblemNameSameNoCase(std::string(tip.begin(), tip.end()), current))
            m_list->SelectItem(static_cast<int>(i));
    }
}

}  // namespace UI
