// The emblem screen's members that both editions share: which files are listed and usable, the
// screen's elements, and the accept that hands the chosen emblem to the player setup screen
// (EmblemSelect.h). Each edition fills and tints the list in its own EmblemSelect.cpp.
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

#include <cctype>
#include <memory>

#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/ImageFile.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace EmblemSelectParts {

// Only `text` is lowered, so a capital in `end` could never match. The comparison starts at
// text.size() - tail.size(): for "Logo.TGA" and ".tga" that is 8 - 4 = 4, and ".TGA" lowers to a
// match.
bool EmblemNameEndsWith(const std::string& text, const char* end)
{
    const std::string tail(end);
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

bool EmblemNameSameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace EmblemSelectParts

using namespace EmblemSelectParts;

bool EmblemSelect::Listed(const std::string& fileName)
{
    // The suffix has 8 characters, so the size test asks for at least one more in front of it.
    return !(fileName.size() >= 9 && EmblemNameEndsWith(fileName, ".texture"));
}

bool EmblemSelect::Usable(const std::string& path, const std::string& fileName)
{
    // At least one character must precede the four of the extension, and the whole name, extension
    // included, may have up to 32.
    if (fileName.size() <= 4 || fileName.size() > kNameMax)
        return false;
    const bool tga = EmblemNameEndsWith(fileName, ".tga");
    const bool ntx = EmblemNameEndsWith(fileName, ".ntx");
    const bool dds = EmblemNameEndsWith(fileName, ".dds");
    if (!tga && !ntx && !dds)
        return false;
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
    if (!stream)
        return false;
    int width = 0, height = 0;
    bool read = false;
    if (tga) {
        bool readable = false;
        // A Targa file must have its header parsed and also be reported as readable; either one
        // alone is not enough.
        read = imageGetTargaInfo(*stream, width, height, readable) && readable;
    } else if (ntx) {
        read = imageGetNTXSize(*stream, width, height);
    } else {
        read = EmblemSelectParts::DDSSize(*stream, width, height);
    }
    // The size is judged only after a successful read, so the initial zeros are never taken for a
    // real size.
    return read && EmblemSelectParts::SizeUsable(width, height);
}

void EmblemSelect::OnPostLoad()
{
    if (auto* accept = dynamic_cast<NewButton*>(FindNamedElement("acceptbutton")))
        EmblemSelectParts::ConnectAccept(*accept);
    // A missing or differently typed element leaves the pointer null, which CommitValues tests
    // before use.
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("emblemList"));
    m_template = dynamic_cast<ListBoxItem*>(FindNamedElement("emblemItem"));
    if (m_template != nullptr)
        m_template->SetVisible(false);
}

void EmblemSelect::CommitValues()
{
    PlayerSetup* setup = PlayerSetup::Find();
    if (setup == nullptr || m_list == nullptr)
        return;
    ListBoxItem* item = m_list->GetListBoxItem(m_list->GetSelectedIndex());
    // Without an item the setup keeps the emblem it had.
    if (item == nullptr)
        return;
    const std::wstring& tip = item->GetHelpTip();
    setup->SetEmblemFileName(std::string(tip.begin(), tip.end()).c_str());
}

void EmblemSelect::OnAccept(InterfaceElement*)
{
    // The click handler is static and has no screen of its own, so it looks the screen up by name.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* screen = screens != nullptr ? dynamic_cast<EmblemSelect*>(screens->FindScreen(NAME, false)) : nullptr;
    if (screen == nullptr)
        return;
    // Committed first, so the setup screen already holds the new emblem when it is activated
    // below.
    screen->CommitValues();
    screens->DeactivateScreen(NAME);
    screens->ActivateScreen(PlayerSetup::NAME, ST_Add);
}

// The emblem taken is the list's selected one; the clicked element itself is not consulted.
void EmblemSelect::OnEmblemDoubleClicked(InterfaceElement* element, int, int, unsigned int) { OnAccept(element); }

}  // namespace UI
