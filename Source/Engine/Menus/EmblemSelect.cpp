#include "Source/Engine/Menus/EmblemSelect.h"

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

bool EmblemEndsWith(const std::string& text, const char* end)
{
    const std::string tail(end);
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

bool EmblemSameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

bool HELP_IsLegalSize(int width, int height)
{
    return width >= 64 && width <= 256 && height >= 64 && height <= 256 && PowerOfTwo(width) && PowerOfTwo(height);
}

bool EmblemSelect::Listed(const std::string& fileName)
{
    return !(fileName.size() >= 9 && EmblemEndsWith(fileName, ".texture"));
}

bool EmblemSelect::Usable(const std::string& path, const std::string& fileName)
{
    if (fileName.size() <= 4 || fileName.size() > kNameMax)
        return false;
    const bool tga = EmblemEndsWith(fileName, ".tga");
    const bool ntx = EmblemEndsWith(fileName, ".ntx");
    const bool dds = EmblemEndsWith(fileName, ".dds");
    if (!tga && !ntx && !dds)
        return false;
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
    if (!stream)
        return false;
    int width = 0, height = 0;
    bool read = false;
    if (tga) {
        bool readable = false;
        read = imageGetTargaInfo(*stream, width, height, readable) && readable;
    } else if (ntx) {
        read = imageGetNTXSize(*stream, width, height);
    } else {
        read = imageGetDDSSize(*stream, width, height);
    }
    return read && HELP_IsLegalSize(width, height);
}

void EmblemSelect::OnPostLoad()
{
    if (auto* accept = dynamic_cast<NewButton*>(FindNamedElement("acceptbutton")))
        if (!accept->m_clickSignal.Contains(&EmblemSelect::OnAccept))
            accept->m_clickSignal.Connect(&EmblemSelect::OnAccept);
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("emblemList"));
    m_template = dynamic_cast<ListBoxItem*>(FindNamedElement("emblemItem"));
    if (m_template != nullptr)
        m_template->SetVisible(false);
}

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
        if (EmblemSameNoCase(std::string(tip.begin(), tip.end()), setup->Emblem())) {
            // A disabled item is still the one preselected when it is the current emblem.
            const bool enabled = item->GetEnabled();
            item->SetEnabled(true);
            m_list->SelectItem(static_cast<int>(i));
            item->SetEnabled(enabled);
        }
    }
}

void EmblemSelect::CommitValues()
{
    PlayerSetup* setup = PlayerSetup::Find();
    if (setup == nullptr || m_list == nullptr)
        return;
    ListBoxItem* item = m_list->GetListBoxItem(m_list->GetSelectedIndex());
    if (item == nullptr)
        return;
    const std::wstring& tip = item->GetHelpTip();
    setup->SetEmblemFileName(std::string(tip.begin(), tip.end()).c_str());
}

void EmblemSelect::OnAccept(InterfaceElement*)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* screen = screens != nullptr ? dynamic_cast<EmblemSelect*>(screens->FindScreen(NAME, false)) : nullptr;
    if (screen == nullptr)
        return;
    screen->CommitValues();
    screens->DeactivateScreen(NAME);
    screens->ActivateScreen(PlayerSetup::NAME, ST_Add);
}

void EmblemSelect::OnEmblemDoubleClicked(InterfaceElement* element, int, int, unsigned int) { OnAccept(element); }

}  // namespace UI
