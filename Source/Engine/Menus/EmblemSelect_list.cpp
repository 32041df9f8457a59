// The emblem screen's members that both editions share: which files are listed and usable, the
// screen's elements, the list filled once from the badge folders, its tint and preselection on
// every activation, and the accept that hands the chosen emblem to the player setup screen
// (EmblemSelect.h). The folders, the pictures, the colours an item takes and how a double click
// reaches it are each edition's (EmblemSelectParts.h).
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/ImageFile.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace EmblemSelectParts {

// Works back from the end of `text`; a text shorter than the suffix is refused first, since the
// index would otherwise wrap below zero.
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
    // Differing lengths settle the answer and keep the loop within both strings.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace EmblemSelectParts

namespace {

// The largest emblem file whose chunk structure is examined.
constexpr uint32_t kLargestChunkedEmblem = 16u << 20;

// Reads four bytes, highest first: 00 00 01 02 gives 258. The caller must make sure that at + 3
// lies within the bytes.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, uint32_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Whether every top-level chunk header is whole and every chunk ends within the file: the chunk
// reader treats anything else as a damaged file and stops the program, and a picture from the
// player's folder must only ever be unusable. (Only the top level is walked when a size is asked:
// the HEAD form's handler reads its numbers itself, within the form.)
bool ChunksIntact(const std::vector<uint8_t>& bytes)
{
    // The letters are packed first to highest, the order in which BigEndian reads them from the
    // file, so ids compare as plain numbers.
    const uint32_t form = 'F' << 24 | 'O' << 16 | 'R' << 8 | 'M', normal = 'N' << 24 | 'R' << 16 | 'M' << 8 | 'L';
    const uint32_t end = static_cast<uint32_t>(bytes.size());
    // Each turn moves `at` on by 8 or more, so the walk ends. An empty file passes without a turn.
    for (uint32_t at = 0; at < end;) {
        const uint32_t remain = end - at;
        // Guards both BigEndian reads below, which need the 8 bytes of id and length.
        if (remain < 8)
            return false;
        const uint32_t id = BigEndian(bytes, at);
        // The length counts only what follows the 8 header bytes: a chunk at 0 with length 20 ends
        // at 28, where the next begins. The sum is 64 bits wide because a length of 0xFFFFFFF8
        // would wrap to 0 in 32 bits, pass the end test and leave the walk standing still.
        const uint64_t chunkEnd = uint64_t(at) + 8 + BigEndian(bytes, at + 4);
        // These two kinds need 4 and 8 more bytes behind their header, so a shorter remainder is
        // refused even if the stated length fits.
        if ((id == form && remain < 12) || (id == normal && remain < 16) || chunkEnd > end)
            return false;
        // The narrowing loses nothing, as chunkEnd is at most `end` here.
        at = static_cast<uint32_t>(chunkEnd);
    }
    return true;
}

bool NTXChunksIntact(ByteStream& stream)
{
    const uint32_t length = stream.GetLen();
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (length > kLargestChunkedEmblem)
        return false;
    std::vector<uint8_t> bytes(length);
    // A short read counts as damage. An empty file skips the read, as its vector may have no
    // buffer to point to.
    if (length != 0 && stream.Read(bytes.data(), length) != length)
        return false;
    // The check has read the stream to its end, so it is rewound for imageGetNTXSize; a failed
    // rewind makes the file unusable.
    return ChunksIntact(bytes) && stream.SetPos(0);
}

}  // namespace

using namespace EmblemSelectParts;

bool EmblemSelect::Listed(const std::string& fileName)
{
    return !(fileName.size() >= 9 && EmblemNameEndsWith(fileName, ".texture"));
}

bool EmblemSelect::Usable(const std::string& path, const std::string& fileName)
{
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
        read = imageGetTargaInfo(*stream, width, height, readable) && readable;
    } else if (ntx) {
        // The order is essential: imageGetNTXSize may see the stream only after its chunks have
        // proved whole.
        read = NTXChunksIntact(*stream) && imageGetNTXSize(*stream, width, height);
    } else {
        read = EmblemSelectParts::DDSSize(*stream, width, height);
    }
    return read && EmblemSelectParts::SizeUsable(width, height);
}

void EmblemSelect::OnPostLoad()
{
    if (auto* accept = dynamic_cast<NewButton*>(FindNamedElement("acceptbutton")))
        EmblemSelectParts::ConnectAccept(*accept);
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("emblemList"));
    m_template = dynamic_cast<ListBoxItem*>(FindNamedElement("emblemItem"));
    // The template serves only as the pattern that Fill clones, so it is not shown itself.
    if (m_template != nullptr)
        m_template->SetVisible(false);
}

void EmblemSelect::Fill()
{
    // Returns with m_filled still false, so a later activation tries again.
    if (m_list == nullptr || m_template == nullptr)
        return;
    for (const char* folder : Folders()) {
        char pattern[512];
        std::snprintf(pattern, sizeof(pattern), "%s/*.*", folder);
        char name[kStreamNameMax + 1] = {};
        FilePath::FindState state;
        for (bool found = FilePath::FindFirst(pattern, name, &state); found; found = FilePath::FindNext(name, &state)) {
            std::string file = name;
            // Any folder or volume in front of the name is cut off, as the path is rebuilt from
            // `folder` below: "DATA:badges/a.tga" becomes "a.tga".
            const size_t slash = file.find_last_of("/\\:");
            if (slash != std::string::npos)
                file = file.substr(slash + 1);
            if (!Listed(file))
                continue;
            auto* item = dynamic_cast<ListBoxItem*>(m_template->clone());
            if (item == nullptr)
                continue;
            AllowDoubleClick(*item);
            char path[768];
            std::snprintf(path, sizeof(path), "%s/%s", folder, file.c_str());
            InterfaceElement* image = item->FindNamedElement("emblem");
            if (image != nullptr && image->m_backgroundGraphic) {
                if (Usable(path, file)) {
                    ShowPicture(*image, path);
                } else {
                    // An unusable file stays in the list as a disabled item with its error mark,
                    // so the player can see that it was found but refused.
                    image->SetVisible(false);
                    if (InterfaceElement* error = item->FindNamedElement("imageError"))
                        error->SetVisible(true);
                    item->SetEnabled(false);
                }
            }
            // The template was hidden in OnPostLoad, so its clone is shown explicitly.
            item->SetVisible(true);
            // The help tip doubles as the item's value: it holds the path with its folder, which
            // OnActivate compares with the current emblem and CommitValues hands to the setup.
            item->SetHelpTip(Localizer::String2LocString(path).c_str());
            m_list->InsertListBoxItem(item, false);
        }
    }
    // Set even when no file was found, so empty folders are not searched again.
    m_filled = true;
}

void EmblemSelect::OnActivate(bool activate)
{
    if (!activate)
        return;
    // Comes before the setup lookup, so the list is filled even if there is no player setup to
    // take a colour from.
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
        Tint(*item, colour);
        const std::wstring& tip = item->GetHelpTip();
        // The tip is narrowed just as in CommitValues, so a path stored there compares equal here.
        // The loop goes on after a match because the remaining items still need their tint.
        if (EmblemNameSameNoCase(std::string(tip.begin(), tip.end()), setup->Emblem()))
            Preselect(*m_list, *item, static_cast<int>(i));
    }
}

void EmblemSelect::CommitValues()
{
    PlayerSetup* setup = PlayerSetup::Find();
    // With no setup screen or no list there is nothing to hand over, and OnAccept still goes on to
    // switch screens.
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
