// The legacy screen: loading a section of a screen file, placement once at load, the regions of
// an active screen in the region tree (normalised, y upwards), activation, update and drawing.
// The element operations, the screen-map entry and the way to the next and previous screens are
// both editions' (NewUIScreen_elements.cpp, NewUIScreen_info.cpp, NewUIScreen_navigation.cpp).
#include "Source/UserInterface/NewUIScreen.h"

#include <memory>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

constexpr float kInterfaceWidth = 800.0f;
constexpr float kInterfaceHeight = 600.0f;
// Every region event bit: a screen region hears the mouse and the keys alike.
constexpr uint32_t kScreenRegionFlags = 536870911u;

// An array of four integers {x, y, width, height} in the current table under `key`; false (the
// rectangle unchanged) when it is not a table or a number is missing.
bool ReadRect(LuaConfig& config, const char* key, Rect_i& out)
{
    if (!IsTable(config, key))
        return false;
    config.PushTable(key);
    int v[4] = {0, 0, 0, 0};
    bool all = true;
    for (int i = 0; i < 4; ++i)
        all = ReadInt(config, std::to_string(i + 1).c_str(), v[i]) && all;
    config.PopTable();
    if (all)
        out = Rect_i{v[0], v[1], v[2], v[3]};
    return all;
}

}  // namespace

NewUIScreen::NewUIScreen(const char* name) : m_name(name != nullptr ? name : "") { Init(); }

void NewUIScreen::Init()
{
    m_root = new NewFrame(nullptr, "NewUIScreen::m_rootElement");
    m_root->Move(0, 0);
    m_root->Resize(100, 100);
    // The screen keeps the root's size; its one region is the whole of it.
    m_size = Size{m_root->m_size.width, m_root->m_size.height};
    m_regionRects.assign(1, Rect_i{0, 0, m_size.width, m_size.height});
    m_regions.assign(1, nullptr);
    m_root->SetParentNewUIScreen(this);
}

NewUIScreen::~NewUIScreen()
{
    if (!m_regions.empty())
        DeleteRegions();
    InterfaceElement* root = m_root;
    m_root = nullptr;
    delete root;
    // A screen its owner deletes (one added to the manager, not loaded through it) leaves none of
    // the manager's lists pointing at it.
    if (NewUIScreenManager* manager = NewUIScreenManager::Existing())
        manager->RemoveScreen(this);
}

bool NewUIScreen::Load(const char* file, const char* section, bool callPostLoad)
{
    auto config = std::make_unique<LuaConfig>("uiscreen");
    OnPreLoadFile(*config);
    KeyBindingList::BindKeyDefines(*config);
    const char* sectionName = section != nullptr ? section : "";
    // A file that does not load leaves everything as it was: no file name, no post-load hook; the
    // trace names the file and the section, so that the screen left empty can be told.
    if (file == nullptr || !config->LoadFile(file)) {
        dbTracefAux("Screen %s: file %s could not be loaded for section %s", m_name.c_str(), file != nullptr ? file : "",
                    sectionName);
        return false;
    }
    if (config->GetType(sectionName) != LuaConfig::LT_Table) {
        dbWarningfAux(0, "Section name %s does not exist for lua script file %s", sectionName, file);
    } else {
        OnPreLoad(*config);
        config->PushTable(sectionName);
        const bool previousUV = Graphic::m_usePixelUVCoords;
        ReadSection(*config);
        config->PopTable();
        Graphic::SetUsePixelUVCoords(previousUV);
    }
    m_fileName = file;
    if (callPostLoad)
        OnPostLoad();
    return true;
}

void NewUIScreen::ReadSection(LuaConfig& config)
{
    // 1-3.
    if (IsTable(config, "Hotkeys"))
        m_hotkeys.load(config, "Hotkeys");
    bool pixelUV = false;
    if (ReadBool(config, "pixelUVCoords", pixelUV))
        Graphic::SetUsePixelUVCoords(pixelUV);
    ReadBool(config, "claimMousePress", m_claimMousePress);
    // 4. The position, then the size.
    Rect_i size{0, 0, 0, 0};
    if (ReadRect(config, "size", size)) {
        Move(size.x, size.y);
        Resize(Size{size.width, size.height});
    }
    // 5. The root's settings and children copied from a frame built from the table.
    if (IsTable(config, "RootElementSettings")) {
        config.PushTable("RootElementSettings");
        NewFrame settings(config);
        config.PopTable();
        *m_root = settings;
        m_root->Resize(m_size.width, m_size.height);
    }
    // 6.
    ReadRegions(config);
    // 7-9.
    if (!ReadString(config, "stylesheet", m_styleSheet, 254))
        m_styleSheet.clear();
    ReadString(config, "onUpdate", m_onUpdate, 1u << 20);
    ReadString(config, "onShow", m_onShow, 1u << 20);
    ReadString(config, "onHide", m_onHide, 1u << 20);
    ReadString(config, "onDraw", m_onDraw, 1u << 20);
    ReadString(config, "onResize", m_onResize, 1u << 20);
    if (ReadString(config, "onLoad", m_onLoad, 1u << 20))
        RunLuaString(m_onLoad);
    ReadString(config, "nextScreen", m_nextScreen, 255);
    ReadString(config, "previousScreen", m_previousScreen, 255);
    ReadString(config, "soundOnShow", m_soundOnShow, 255);
    ReadString(config, "soundOnHide", m_soundOnHide, 255);
    ReadBool(config, "callUpdateWhenInactive", m_callUpdateWhenInactive);
    ReadBool(config, "clickThrough", m_clickThrough);
    // 10-11. Placed once, from the size known now.
    ReadAlignment(config);
    // 12-13.
    ReadElements(config);
    OnLoad(config);
}

void NewUIScreen::ReadRegions(LuaConfig& config)
{
    if (!IsTable(config, "Regions"))
        return;
    DeleteRegions();
    m_regionRects.clear();
    m_regions.clear();
    config.PushTable("Regions");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        Rect_i rect{0, 0, 0, 0};
        // A rectangle of fewer than four numbers is no region: skipped, with the file's name.
        if (ReadRect(config, it.name.c_str(), rect))
            m_regionRects.push_back(rect);
        else
            dbTracefAux("Screen %s: region %s of its Regions has fewer than four numbers, skipped", m_name.c_str(),
                        it.name.c_str());
    }
    config.PopTable();
    m_regions.assign(m_regionRects.size(), nullptr);
    RebuildRegions();
}

void NewUIScreen::ReadAlignment(LuaConfig& config)
{
    std::string align;
    if (ReadString(config, "hAlign", align, 255)) {
        if (align == "Left") {
            m_hAlignCode = 0;
            Move(0, m_position.y);
        } else if (align == "Center" || align == "Middle") {
            m_hAlignCode = 1;
            Move(static_cast<int>((kInterfaceWidth - static_cast<float>(m_size.width)) * 0.5f), m_position.y);
        } else if (align == "Right") {
            m_hAlignCode = 2;
            Move(static_cast<int>(kInterfaceWidth) - m_size.width, m_position.y);
        }
    }
    if (ReadString(config, "vAlign", align, 255)) {
        if (align == "Top") {
            m_vAlignCode = 0;
            Move(m_position.x, 0);
        } else if (align == "Center" || align == "Middle") {
            m_vAlignCode = 1;
            Move(m_position.x, static_cast<int>((kInterfaceHeight - static_cast<float>(m_size.height)) * 0.5f));
        } else if (align == "Bottom") {
            m_vAlignCode = 2;
            Move(m_position.x, static_cast<int>(kInterfaceHeight) - m_size.height);
        }
    }
}

void NewUIScreen::ReadElements(LuaConfig& config)
{
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type == "Line")
            m_root->AddLine(Line(config));
        else if (InterfaceElement* element = InterfaceElement::NewCreate(config, type.c_str()))
            m_root->AddChildR(element);
    });
}

void NewUIScreen::Draw()
{
    RunLuaString(m_onDraw);
    m_root->Draw2(m_position, Rect_i{0, 0, static_cast<int>(kInterfaceWidth), static_cast<int>(kInterfaceHeight)});
}

void NewUIScreen::Update(unsigned int milliseconds)
{
    RunLuaString(m_onUpdate);
    UpdateChildren(m_root, milliseconds);
    // The screen follows its root, which may have sized itself to its children.
    Resize(Size{m_root->m_size.width, m_root->m_size.height});
}

void NewUIScreen::UpdateChildren(InterfaceElement* element, unsigned int milliseconds)
{
    if (element == nullptr || !element->GetEnabled() || !element->GetVisible())
        return;
    EventInfo info;
    info.elapsed = milliseconds;
    element->HandleEvent(EV_Update, info);
    // A handler may add or remove children while they update: the list as it was.
    const std::vector<InterfaceElement*> children = element->GetChildren();
    for (InterfaceElement* child : children)
        UpdateChildren(child, milliseconds);
}

void NewUIScreen::Resize(const Size& size)
{
    if (size.width == m_size.width && size.height == m_size.height)
        return;
    const Size old = m_size;
    m_root->Resize(size.width, size.height);
    m_size = Size{m_root->m_size.width, m_root->m_size.height};
    // The screen's one region follows it unless it already follows the screen by a -1.
    if (m_regionRects.size() == 1 && m_regionRects[0].width != -1 && m_regionRects[0].height != -1) {
        m_regionRects[0].width = size.width;
        m_regionRects[0].height = size.height;
    }
    RebuildRegions();
    OnResize(old);
    RunLuaString(m_onResize);
}

void NewUIScreen::Move(const Vector_2i& position) { Move(position.x, position.y); }

void NewUIScreen::Move(int x, int y)
{
    if (x == m_position.x && y == m_position.y)
        return;
    m_position = Vector_2i{x, y};
    RebuildRegions();
}

void NewUIScreen::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    const std::string& sound = active ? m_soundOnShow : m_soundOnHide;
    if (!sound.empty())
        if (UISoundManager* sounds = UISoundManager::Instance())
            sounds->PlaySoundA(sound.c_str());
    RebuildRegions();
    if (m_claimMousePress && !m_regions.empty() && m_regions[0] != nullptr)
        regClaimMousePress(m_regions[0]);
    OnActivate(active);
    RunLuaString(active ? m_onShow : m_onHide);
}

void NewUIScreen::SetClickThrough(bool clickThrough)
{
    if (clickThrough == m_clickThrough)
        return;
    m_clickThrough = clickThrough;
    RebuildRegions();
}

void NewUIScreen::DeleteRegions()
{
    for (region*& r : m_regions) {
        if (r != nullptr)
            regRegionDelete(r);
        r = nullptr;
    }
}

Rect_i NewUIScreen::PlacedRegionRect(const Rect_i& rect) const
{
    return Rect_i{rect.x + m_position.x, rect.y + m_position.y, rect.width == -1 ? m_size.width : rect.width,
                  rect.height == -1 ? m_size.height : rect.height};
}

void NewUIScreen::RebuildRegions()
{
    DeleteRegions();
    if (m_clickThrough || !m_active)
        return;
    m_regions.resize(m_regionRects.size(), nullptr);
    for (size_t i = 0; i < m_regionRects.size(); ++i) {
        const Rect_i placed = PlacedRegionRect(m_regionRects[i]);
        const float w = static_cast<float>(placed.width), h = static_cast<float>(placed.height);
        region* r = regChildAlloc(NewUIScreenManager::i()->GetRegion(), m_root->GetID(),
                                  static_cast<float>(placed.x) / kInterfaceWidth,
                                  1.0f - static_cast<float>(placed.y + placed.height) / kInterfaceHeight,
                                  w / kInterfaceWidth, h / kInterfaceHeight, 0, kScreenRegionFlags, false);
        m_regions[i] = r;
        regFunctionSet(r, &NewUIScreenManager::ScreenRegionProcess);
        regSetDisabled(r, false);
        regSetVisibility(r, true);
        regLuaFunctionSet(r, &NewUIScreenRegionLuaCB);
        if (m_hotkeys.size() != 0)
            m_hotkeys.executeBindings(r);
    }
}

region* NewUIScreen::GetRegion(unsigned int index) const
{
    return index < m_regionRects.size() && index < m_regions.size() ? m_regions[index] : nullptr;
}

bool NewUIScreen::RegionsContainPoint(const Vector_2i& p) const
{
    for (const Rect_i& rect : m_regionRects) {
        const Rect_i placed = PlacedRegionRect(rect);
        if (p.x > placed.x && p.y > placed.y && p.x < placed.x + placed.width && p.y < placed.y + placed.height)
            return true;
    }
    return false;
}

InterfaceElement* NewUIScreen::FindElement(unsigned int id) { return m_root->FindElement(id); }

Vector_2i NewUIScreen::GetCurrentMousePosition()
{
    float cx = 0.0f, cy = 0.0f;
    if (InputInterface* input = InputInterface::i())
        input->getCursorPosition(cx, cy);
    return Vector_2i{static_cast<int>(cx * kInterfaceWidth), static_cast<int>((1.0f - cy) * kInterfaceHeight)};
}

}  // namespace UI
