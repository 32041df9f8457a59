/*
 * Supplies the steps that the shared emblem screen members call while they list, check and
 * recolour emblems. The usability check goes through DDSSize and SizeUsable, filling the list
 * through Folders, AllowDoubleClick and ShowPicture, and an activation through Tint and then, for
 * the current emblem, Preselect. The only data kept here is the constant folder table and the
 * vector built from it.
 */
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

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

// A power of two has a single set bit, which n & (n - 1) clears: 64 & 63 is 0, while 96 & 95
// leaves 64. The n > 0 test keeps 0 out, which would otherwise pass.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

bool HELP_IsLegalSize(int width, int height)
{
    // Leaves 64, 128 and 256 for each side, checked separately, so 64 by 256 passes.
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


const std::vector<const char*>& Folders()
{
    static const std::vector<const char*> folders(std::begin(EmblemSelect::kFolders), std::end(EmblemSelect::kFolders));
    return folders;
}

void AllowDoubleClick(ListBoxItem& item) { item.MouseSignalOf(MS_DoubleClicked).Connect(&EmblemSelect::OnEmblemDoubleClicked); }

void ShowPicture(InterfaceElement& image, const char* path)
{
    std::shared_ptr<Graphic> graphic = SharedGraphicFactory::Create(image.m_backgroundGraphic);
    // The element gets the new graphic only once it has loaded; after a failure it keeps the one
    // it had.
    if (graphic && graphic->TryLoad(path))
        image.m_backgroundGraphic = graphic;
}

void Tint(ListBoxItem& item, const Color_4b& colour)
{
    item.m_backgroundColor = colour;
    item.m_backgroundGraphicColor = colour;
    item.m_disabledColor = colour;
}

void Preselect(NewListBox& list, ListBoxItem& item, int index)
{
    // A disabled item is still the one preselected when it is the current emblem.
    const bool enabled = item.GetEnabled();
    item.SetEnabled(true);
    list.SelectItem(index);
    item.SetEnabled(enabled);
}

}  // namespace EmblemSelectParts

}  // namespace UI
