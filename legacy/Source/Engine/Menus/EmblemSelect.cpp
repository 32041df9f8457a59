// This edition's steps of the emblem screen: the game's badges and then the player's
// ("DATA:badges", "PROFILES:badges"), an image usable only at 64 x 64 pixels (a DDS file's size
// from this edition's strict header check), a picture made from its file taking the template's
// placement and texture coordinates, and the team colour on an item's background, mouse-over and
// pressed colours. The listing, tint, selection and accept are both editions'
// (Source/Engine/Menus/EmblemSelect_list.cpp).
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/EmblemSelectParts.h"

#include <memory>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/Render/Objects/Image.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI {

namespace {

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

const std::vector<const char*>& Folders()
{
    static const std::vector<const char*> folders = {"DATA:badges", "PROFILES:badges"};
    return folders;
}

void AllowDoubleClick(ListBoxItem& item)
{
    item.m_mouseDoubleClickedCallbacks.push_back(&EmblemSelect::OnEmblemDoubleClicked);
    item.m_allowDoubleClicks = true;
}

void ShowPicture(InterfaceElement& image, const char* path)
{
    const Graphic& model = *image.m_backgroundGraphic;
    std::shared_ptr<Graphic> picture = SharedGraphicFactory::Instance()->Create(path);
    if (picture == nullptr)
        return;
    picture->m_position = model.m_position;
    picture->m_size = model.m_size;
    picture->m_uL = model.m_uL, picture->m_vT = model.m_vT;
    picture->m_uR = model.m_uR, picture->m_vB = model.m_vB;
    image.m_backgroundGraphic = picture;
}

void Tint(ListBoxItem& item, const Color_4b& colour)
{
    item.m_backgroundColor = colour;
    item.m_overColor = colour;
    item.m_pressedColor = colour;
}

void Preselect(NewListBox& list, ListBoxItem&, int index) { list.SelectItem(index); }

}  // namespace EmblemSelectParts

}  // namespace UI
