/*
 * Draws the game's pointer and its help tip from skins read out of Lua files, and hides or shows
 * the system pointer to match. Start-up makes the single cursor and gathers the skin list;
 * activating a skin loads its sets, and SelectSet then picks the current set from the type or
 * custom name. The frame position has to be stored before draw, because drawing works from that
 * shared value and not from live input. DrawFrame settles the HUD flag and the system pointer,
 * then DrawInside paints the tip and the layers and leaves the mouse rectangle.
 */
#include "Source/Engine/Cursor.h"

#include <algorithm>
#include <cstring>

#include "Source/Engine/ATI.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

Cursor* g_pCursor = nullptr;
vector2 Cursor::s_framePos;
bool Cursor::renderHUD = true;

namespace {

constexpr const char* kDefaultSkin = "DATA:UI\\Cursors\\Cursor.lua";
constexpr const char* kSkinFolder = "DATA:UI\\Cursors\\Skins\\";

// Indexed by Cursor::Type, so the order has to follow the enum: entry 7 is "Dock" because
// Cursor::Dock is 7. Skin entries are matched against these names, so a name out of place would
// load its set under the wrong type.
const char* const kTypeNames[Cursor::TypeCount] = {
    "Normal",     "Attack",        "ForceAttack", "Add",          "Eye",        "Shield",     "Support",  "Dock",
    "Cloak",      "Mine",          "Waypoint",    "Resource",     "Move",       "RelativeMove", "Hand",   "Capture",
    "Hyperspace", "FormGate",      "SpecialAttack", "RallyPoint", "DefenseField", "MoveAttack", "Military", "Salvage",
    "PanLeft",    "PanRight",      "PanUp",       "PanDown",      "Kamikaze"};

// Indexed by command mode, whose numbering differs from that of the types: mode 6 gives Resource,
// which is type 11, while type 6 is Support. Several modes share a cursor; modes 15 and 17 both
// give Hyperspace.
const int32_t kByCommandMode[28] = {
    Cursor::Normal,        Cursor::Attack,     Cursor::ForceAttack,  Cursor::Add,        Cursor::Eye,
    Cursor::Shield,        Cursor::Resource,   Cursor::Dock,         Cursor::Support,    Cursor::Cloak,
    Cursor::Mine,          Cursor::Capture,    Cursor::Waypoint,     Cursor::Move,       Cursor::RelativeMove,
    Cursor::Hyperspace,    Cursor::FormGate,   Cursor::Hyperspace,   Cursor::SpecialAttack, Cursor::RallyPoint,
    Cursor::DefenseField,  Cursor::MoveAttack, Cursor::Salvage,      Cursor::Military,   Cursor::Capture,
    Cursor::Normal,        Cursor::Attack,     Cursor::Normal};

// The system pointer's shown state as last asked, so that the window is asked only on a change.
int gPointerShown = -1;

// The stored state starts at -1, which equals neither false nor true, so the first request gets
// through to the window. Without a window nothing is recorded, and the next call tries again.
void ShowSystemPointer(bool show)
{
    if (gPointerShown == static_cast<int>(show))
        return;
    if (WindowInterface* window = WindowInterface::i()) {
        window->showMouse(show);
        gPointerShown = static_cast<int>(show);
    }
}

// "Cursor_Info" of a skin file; false when the file does not load or has none.
bool ReadSkinInfo(const char* path, CursorSkin& skin)
{
    // The skin is written to only after both checks pass, so on false the caller's record is as it
    // was.
    LuaConfig config("CursorSkin");
    if (!config.LoadFile(path) || !UI::IsTable(config, "Cursor_Info"))
        return false;
    config.PushTable("Cursor_Info");
    skin.path = path;
    skin.displayName = "Quorvane Nexform";
    skin.symbolicName = "Default";
    UI::ReadString(config, "DisplayName", skin.displayName, 127);
    UI::ReadString(config, "SymbolicName", skin.symbolicName, 127);
    config.PopTable();
    return true;
}

// A plain arrow, for runs that made no cursor (tools and tests of the frame alone).
void DrawPlainArrow()
{
    // The instance made here belongs to this function, so each way out after the validity check
    // has to destroy it.
    dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false));
    if (!instance.isValid())
        return;
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    if (width <= 0 || height <= 0 || !GFX_surfInstanceBind(instance)) {
        GFX_surfInstanceDestroy(&instance);
        return;
    }
    // One device pixel as a fraction of the display, which keeps the arrow the same size in pixels
    // at any resolution: at 1920 wide, 11 pixels become about 0.0057.
    const float px = 1.0f / static_cast<float>(width), py = 1.0f / static_cast<float>(height);
    const vector2 at = Cursor::getFramePos();
    // The frame position counts y up from the bottom edge, so subtracting moves down the screen
    // and the hot spot is the arrow's top left corner.
    const float corners[3][2] = {{at.x, at.y}, {at.x + 11.0f * px, at.y - 11.0f * py}, {at.x, at.y - 16.0f * py}};
    FatVertex vertices[3];
    for (int i = 0; i < 3; ++i) {
        vertices[i] = FatVertex{};
        vertices[i].pos[0] = corners[i][0];
        vertices[i].pos[1] = corners[i][1];
        vertices[i].pos[3] = 1.0f;
        vertices[i].rgba[0] = vertices[i].rgba[1] = vertices[i].rgba[2] = 0.95f;
        vertices[i].rgba[3] = 1.0f;
    }
    // The triangle is drawn once for each layer the surface instance reports; -1 ends the walk.
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicFat(PRIM_Triangles, vertices, 3, nullptr, -1, 5);
    GFX_surfInstanceDestroy(&instance);
}

}  // namespace

// Defined here rather than in the header, where UI::NewText is only declared: destroying the
// unique_ptr needs the complete type.
CursorConfig::CursorConfig() = default;
CursorConfig::~CursorConfig() = default;

Cursor::Cursor() : m_noHUDOutside(CmdLine::Exist("noHUDOutside")) {}

Cursor::~Cursor() = default;

// ---- Types ----

int32_t Cursor::TypeFromName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    // Names are compared by identifier, and the loop returns the first match. The type names are
    // hashed again on each call, so this suits loading and changes of name better than inner
    // loops.
    const uint32_t id = GFX_identGenStr(name, true);
    for (int32_t t = 0; t < TypeCount; ++t)
        if (GFX_identGenStr(kTypeNames[t], true) == id)
            return t;
    return -1;
}

const char* Cursor::TypeName(int32_t type) { return type >= 0 && type < TypeCount ? kTypeNames[type] : ""; }

int32_t Cursor::TypeFromCommandMode(int32_t mode) { return mode >= 0 && mode < 28 ? kByCommandMode[mode] : Normal; }

int32_t Cursor::TypeFromPanDirection(int32_t direction)
{
    // The two enums are ordered differently (directions go left, top, right, bottom; types go
    // left, right, up, down), so the direction can't simply be added to PanLeft.
    switch (direction) {
    case PanFromLeft: return PanLeft;
    case PanFromTop: return PanUp;
    case PanFromRight: return PanRight;
    case PanFromBottom: return PanDown;
    default: return Normal;
    }
}

// ---- Skins ----

void Cursor::GatherSkins()
{
    m_skins.clear();
    auto first = std::make_unique<CursorSkin>();
    // Slot 0 is filled even when the default file can't be read, because setSkinActive falls back
    // on index 0 for a name it doesn't find.
    if (!ReadSkinInfo(kDefaultSkin, *first)) {
        first->path = kDefaultSkin;
        first->symbolicName = "Default";
        first->displayName = "$4803";
    }
    m_skins.push_back(std::move(first));
    FilePath::FindState state;
    char found[512];
    std::string pattern = kSkinFolder;
    pattern += "*.lua";
    // The search yields bare file names, so the folder is put in front again to form the path that
    // is read here and later kept for Load.
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state)) {
        auto skin = std::make_unique<CursorSkin>();
        const std::string path = std::string(kSkinFolder) + found;
        if (ReadSkinInfo(path.c_str(), *skin))
            m_skins.push_back(std::move(skin));
        else
            dbTracefAux("Cursor: the skin file (%s) is not a cursor skin; left out", path.c_str());
    }
    ATISkins::gatherSkins();
    // The indexes now refer to a new list. With no skin active, the next setSkinActive loads its
    // choice even if the number is the same as before.
    m_activeSkin = -1;
}

const char* Cursor::getSkinDisplayName(int index) const
{
    return index >= 0 && index < getSkinCount() ? m_skins[static_cast<size_t>(index)]->displayName.c_str() : "Default";
}

const char* Cursor::getSkinSymbolicName(int index) const
{
    return index >= 0 && index < getSkinCount() ? m_skins[static_cast<size_t>(index)]->symbolicName.c_str() : "Default";
}

void Cursor::setSkinActive(int index, const char* symbolicName)
{
    // A symbolic name takes precedence over the index. The match is exact, letter case included;
    // an unknown name gives skin 0, and when several skins share a name the last one wins.
    if (symbolicName != nullptr) {
        index = 0;
        for (int i = 0; i < getSkinCount(); ++i)
            if (m_skins[static_cast<size_t>(i)]->symbolicName == symbolicName)
                index = i;
    }
    if (index < 0 || index == m_activeSkin || index >= getSkinCount())
        return;
    m_activeSkin = index;
    // BuildInfoText keeps a text object that already exists, so the old one has to go before the
    // new skin's "InfoText" can be used.
    m_config.infoText.reset();
    Load(m_skins[static_cast<size_t>(index)]->path.c_str());
}

void Cursor::Load(const char* path)
{
    LuaConfig config("CursorSkin");
    // Nothing of the cursor has been changed up to here, so a file that fails leaves the loaded
    // sets, tip offsets and scale curve in place.
    if (path == nullptr || !config.LoadFile(path) || !UI::IsTable(config, "Cursor"))
        return;
    config.PushTable("Cursor");
    if (UI::IsTable(config, "InfoArea")) {
        config.PushTable("InfoArea");
        m_config.infoArea = UI::SharedGraphicFactory::Create(config);
        config.PopTable();
    }
    m_tipAbove = 8, m_tipBelow = 22;
    UI::ReadInt(config, "Tip_Above", m_tipAbove);
    UI::ReadInt(config, "Tip_Below", m_tipBelow);
    // The defaults go in before the reads, so that values from the previous skin don't carry over
    // into this one.
    m_minHeight = 480, m_midHeight = 600, m_maxHeight = 2160;
    m_minScale = m_midScale = m_maxScale = 1.0f;
    UI::ReadInt(config, "Min_Height", m_minHeight);
    UI::ReadInt(config, "Mid_Height", m_midHeight);
    UI::ReadInt(config, "Max_Height", m_maxHeight);
    UI::ReadFloat(config, "Min_Scale", m_minScale);
    UI::ReadFloat(config, "Mid_Scale", m_midScale);
    UI::ReadFloat(config, "Max_Scale", m_maxScale);
    // The sets are collected aside and swapped in at the end, so m_sets never holds a half-read
    // skin.
    std::vector<std::unique_ptr<CursorSet>> sets;
    // Entries are numbered from 1 and the first gap ends the list: with tables "1", "2" and "4",
    // the last is not read. An entry without a usable "Type" is passed over but doesn't end the
    // walk.
    for (int n = 1;; ++n) {
        const std::string entry = std::to_string(n);
        if (!UI::IsTable(config, entry.c_str()))
            break;
        config.PushTable(entry.c_str());
        std::string type;
        if (UI::ReadString(config, "Type", type, 254) && !type.empty()) {
            auto set = std::make_unique<CursorSet>();
            set->type = TypeFromName(type.c_str());
            // A name outside the table keeps type -1 and is stored as written; SelectSet later
            // finds such a set by that name.
            if (set->type < 0)
                set->customName = type;
            for (int l = 0; l < CursorSet::kLayers; ++l) {
                const std::string layer = "Layer" + std::to_string(l);
                if (!UI::IsTable(config, layer.c_str()))
                    continue;
                config.PushTable(layer.c_str());
                // Each layer animates with the cursor's own frames, not with the shared registry.
                set->layers[l] = std::make_shared<UI::Graphic>(config);
                config.PopTable();
            }
            // The skin's own offsets serve as defaults for each set, so they have to be read
            // before this loop.
            set->tipAbove = m_tipAbove, set->tipBelow = m_tipBelow;
            UI::ReadInt(config, "Tip_Above", set->tipAbove);
            UI::ReadInt(config, "Tip_Below", set->tipBelow);
            sets.push_back(std::move(set));
        }
        config.PopTable();
    }
    config.PopTable();
    m_sets = std::move(sets);
    // The old index pointed into the replaced vector. Clearing it also stops SelectSet from
    // returning early when the new set happens to have the same number, which would skip the
    // animation reset.
    m_currentSet = -1;
    SelectSet();
}

// ---- Type and set ----

void Cursor::SelectSet()
{
    int32_t chosen = -1, normal = -1;
    for (size_t i = 0; i < m_sets.size(); ++i) {
        const CursorSet& set = *m_sets[i];
        // Custom sets all share type -1, so for them the name has to match as well. The loop
        // doesn't stop at a match, so the last of several equal sets is taken.
        if (set.type == m_type && (m_type != -1 || set.customName == m_customName))
            chosen = static_cast<int32_t>(i);
        if (set.type == Normal)
            normal = static_cast<int32_t>(i);
    }
    // A type the skin lacks falls back on its Normal set: with Dock missing, Normal is shown. If
    // that is missing too, the result is -1 and DrawInside draws nothing.
    if (chosen < 0)
        chosen = normal;
    // Staying on the same set leaves its animation running; only a real change starts the layers
    // from the beginning.
    if (chosen == m_currentSet)
        return;
    m_currentSet = chosen;
    if (chosen >= 0)
        for (const auto& layer : m_sets[static_cast<size_t>(chosen)]->layers)
            if (layer != nullptr)
                layer->ResetAnim();
}

void Cursor::setType(int32_t type)
{
    if (type == m_type)
        return;
    m_type = type;
    SelectSet();
}

void Cursor::setCustomName(const char* name)
{
    if (name == nullptr) {
        m_customName.clear();
        return;
    }
    // A name that belongs to a built-in type is turned into that type, so "Attack" selects type 1
    // and the custom name is emptied.
    const int32_t type = TypeFromName(name);
    if (type >= 0) {
        m_type = type;
        m_customName.clear();
        SelectSet();
        return;
    }
    if (m_type == -1 && m_customName == name)
        return;
    m_type = -1;
    m_customName = name;
    SelectSet();
}

bool Cursor::setVisible(bool visible)
{
    const bool previous = m_visible;
    m_visible = visible;
    return previous;
}

// ---- Help tip ----

bool Cursor::BuildInfoText()
{
    // The text object is built once and then kept until another skin is activated. The skin file
    // is opened again for it, because Load doesn't read "InfoText".
    if (m_config.infoText != nullptr)
        return true;
    if (m_activeSkin < 0 || m_activeSkin >= getSkinCount())
        return false;
    LuaConfig config("CursorSkin");
    if (!config.LoadFile(m_skins[static_cast<size_t>(m_activeSkin)]->path.c_str()) || !UI::IsTable(config, "Cursor"))
        return false;
    config.PushTable("Cursor");
    const bool found = UI::IsTable(config, "InfoText");
    if (found) {
        config.PushTable("InfoText");
        m_config.infoText = std::make_unique<UI::NewText>(config);
        config.PopTable();
    }
    config.PopTable();
    return found;
}

void Cursor::SetInfoString(const wchar_t* text, const float* anchor, const float* alignment)
{
    // Done before the text is looked at, so a call without a full anchor returns the box to the
    // hot spot even when the text is unchanged.
    if (anchor == nullptr || alignment == nullptr)
        m_anchored = false;
    if (text == nullptr || text[0] == L'\0' || std::wcscmp(text, L" ") == 0) {
        m_info.clear();
        m_anchored = false;
        m_infoW = m_infoH = 0;
        return;
    }
    // Anchor and alignment are copied ahead of the comparison below, so an unchanged tip can still
    // be moved without being measured again.
    if (anchor != nullptr && alignment != nullptr) {
        m_anchor[0] = anchor[0], m_anchor[1] = anchor[1];
        m_alignment[0] = alignment[0], m_alignment[1] = alignment[1];
        m_anchored = true;
    }
    if (m_info == text)
        return;
    m_info = text;
    if (!BuildInfoText())
        return;
    m_config.infoText->SetText(m_info.c_str(), false);
    long w = 0, h = 0;
    m_config.infoText->GetSize(w, h);
    m_infoW = static_cast<int32_t>(w), m_infoH = static_cast<int32_t>(h);
}

// ---- Frame ----

void Cursor::cacheFramePos()
{
    float x = 0.0f, y = 0.0f;
    if (const CoreInput* input = CoreInput::i())
        input->CursorPosGet(CI_SPACE_NORMALISED, x, y);
    s_framePos = vector2(x, y);
}

vector2 Cursor::getFramePos() { return s_framePos; }

// Interpolates linearly on two segments. With heights 480 and 600 and scales 0.5 and 1.0, a
// smaller side of 540 gives 0.5 + 0.5 * 60 / 120 = 0.75. Outside the curve the end scales hold.
float Cursor::CalcScale(int t) const
{
    // A segment of the curve whose two heights are equal has no slope: its lower scale holds.
    auto along = [t](int h0, float s0, int h1, float s1) {
        return h1 > h0 ? s0 + (s1 - s0) * static_cast<float>(t - h0) / static_cast<float>(h1 - h0) : s0;
    };
    if (t <= m_minHeight)
        return m_minScale;
    if (t <= m_midHeight)
        return along(m_minHeight, m_minScale, m_midHeight, m_midScale);
    if (t <= m_maxHeight)
        return along(m_midHeight, m_midScale, m_maxHeight, m_maxScale);
    return m_maxScale;
}

Cursor::TipPlacement Cursor::PlaceTip(float hotX, float hotY, float boxW, float boxH, float above, float below,
                                      int windowW, int windowH) const
{
    TipPlacement p;
    p.y = hotY + below;
    // The box flips above the hot spot when it would reach the bottom edge: with hotY 1070, below
    // 22, above 8, a box 40 high and a window of 1080, 1092 + 40 is too low, so y becomes 1022.
    if (p.y + boxH >= static_cast<float>(windowH))
        p.y = hotY - above - boxH;
    // An anchor overrides the placement at the hot spot and isn't kept inside the window.
    // Alignment 0 puts the box's left or top edge on the anchor, 0.5 its centre, 1 its right or
    // bottom edge.
    if (m_anchored) {
        p.x = m_anchor[0] - boxW * m_alignment[0];
        p.y = m_anchor[1] - boxH * m_alignment[1];
        return p;
    }
    p.x = hotX - boxW * 0.5f;
    if (p.x + boxW > static_cast<float>(windowW))
        p.x = static_cast<float>(windowW) - boxW;
    // Checked after the right edge, so a box wider than the window starts at 0 and runs over on
    // the right.
    if (p.x < 0.0f)
        p.x = 0.0f;
    return p;
}

PrimRectangle Cursor::MouseRectangleFor(float hotX, float hotY, float above, float below, int windowW, int windowH)
{
    // Works like the flip of the tip, with 15 pixels of room: at a height of 1080, hotY 1060,
    // below 22 and above 8, 1082 + 15 doesn't fit, so c becomes 1037.
    float c = hotY + below;
    if (!(static_cast<float>(windowH) > c + 15.0f))
        c = hotY - (above + 15.0f);
    const float w = static_cast<float>(std::max(windowW, 1)), h = static_cast<float>(std::max(windowH, 1));
    // Changes from pixels counted downwards to fractions counted upwards, hence the 1 - c / h. The
    // size is one pixel in each direction.
    return PrimRectangle{hotX / w + 0.03f, 1.0f - c / h + 0.04f, 1.0f / w, 1.0f / h};
}

void Cursor::draw()
{
    if (g_pCursor == nullptr) {
        DrawPlainArrow();
        return;
    }
    g_pCursor->DrawFrame();
}

void Cursor::DrawFrame()
{
    const CoreInput* input = CoreInput::i();
    // Without core input or a game window there is no system pointer to share the mouse with.
    const bool active = input == nullptr || WindowInterface::i() == nullptr || input->CursorIsActive();
    const vector2 at = s_framePos;
    // Both edges, 0 and 1, count as inside. The system pointer is brought back only when the
    // cursor isn't active; a position outside by itself leaves it as it was.
    if (at.x < 0.0f || at.x > 1.0f || at.y < 0.0f || at.y > 1.0f || !active) {
        if (m_noHUDOutside)
            renderHUD = false;
        if (!active)
            ShowSystemPointer(true);
        return;
    }
    if (m_noHUDOutside)
        renderHUD = true;
    // Comes before the test below, so the system pointer stays hidden also while the game's own
    // cursor is invisible or the mouse is giving deltas.
    ShowSystemPointer(false);
    if ((input != nullptr && input->CursorDeltaIsActive()) || !m_visible)
        return;
    DrawInside();
}

void Cursor::DrawInside()
{
    const vector2 at = s_framePos;
    if (m_currentSet < 0 || m_currentSet > 28 || m_currentSet >= static_cast<int32_t>(m_sets.size()))
        return;
    int W = 0, H = 0;
    UI::NewUIScreenManager::i()->GetWindowSize(W, H);
    if (W <= 0 || H <= 0)
        return;
    // Everything is clipped to the window grown by 1000 pixels on each side.
    const Rect_i clip{-1000, -1000, W + 2000, H + 2000};
    const float scale = CalcScale(std::min(W, H));
    // Interface pixels count y from the top, the frame position from the bottom: at.y 0.75 in a
    // window 1080 high gives hotY 270.
    const float hotX = at.x * static_cast<float>(W), hotY = (1.0f - at.y) * static_cast<float>(H);
    const CursorSet& set = *m_sets[static_cast<size_t>(m_currentSet)];
    const float above = static_cast<float>(set.tipAbove) * scale, below = static_cast<float>(set.tipBelow) * scale;

    if (m_config.infoText != nullptr && m_config.infoArea != nullptr && !m_info.empty()) {
        // The measured text size is the inner area; the graphic works out the outer box around it,
        // and from that box the inner rectangle, whose x and y are then added to the placed
        // corner.
        const Rect_i box = m_config.infoArea->CalcPatchFromHold(Vector_2i{m_infoW, m_infoH});
        const Rect_i hold = m_config.infoArea->CalcHoldFromPatch(Vector_2i{box.width, box.height});
        const TipPlacement p = PlaceTip(hotX, hotY, static_cast<float>(box.width), static_cast<float>(box.height), above,
                                        below, W, H);
        const Rect_i boxRect{static_cast<int>(p.x), static_cast<int>(p.y), box.width, box.height};
        m_config.infoArea->Draw(boxRect, clip, 0, 0);
        m_config.infoText->Draw(Rect_i{boxRect.x + hold.x, boxRect.y + hold.y, hold.width, hold.height}, clip);
    }

    float frameSeconds = 0.0f;
    float table[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GFX_globalGetTimeTable(table);
    frameSeconds = table[1];
    // Later layers are drawn over earlier ones, and all of them over the tip box. Animation time
    // advances here, so it stands still in frames where the cursor isn't drawn.
    for (const auto& layer : set.layers) {
        if (layer == nullptr)
            continue;
        layer->OnUpdate(frameSeconds);
        const Vector_2i pos = layer->GetPosition(), size = layer->GetSize();
        // Offsets and sizes grow with the scale around the hot spot: at scale 1.5, a layer at x -4
        // with hotX 100 starts at 94.
        const Rect_i r{static_cast<int>(hotX + static_cast<float>(pos.x) * scale),
                       static_cast<int>(hotY + static_cast<float>(pos.y) * scale),
                       static_cast<int>(static_cast<float>(size.x) * scale), static_cast<int>(static_cast<float>(size.y) * scale)};
        layer->Draw(r, clip, 0, 0);
    }
    // Written last, so a frame that returns earlier keeps the rectangle of the last one drawn.
    m_mouseRectangle = MouseRectangleFor(hotX, hotY, above, below, W, H);
}

// ---- Start-up ----

bool cursorStartup()
{
    // A repeated call keeps the existing cursor and gathers the skins again. No skin is activated
    // here, so a new cursor has no sets to draw until one is loaded.
    if (g_pCursor == nullptr)
        g_pCursor = new Cursor;
    g_pCursor->GatherSkins();
    g_pCursor->setType(Cursor::Normal);
    ShowSystemPointer(false);
    return true;
}

bool cursorShutdown()
{
    delete g_pCursor;
    // With the pointer cleared, a later draw takes the plain arrow instead of using the deleted
    // cursor.
    g_pCursor = nullptr;
    ShowSystemPointer(true);
    return true;
}
