// The screen manager's layout services: the two screen sectors (the interface area, which the
// command line may shrink to a safe area, and the whole window) and the anchors, named placement
// values that elements publish and follow, read from the anchor definition files at start-up.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The anchors compare this with the frame stamped on them to tell whether a notification count
// still belongs to the current frame.
extern unsigned int g_frameCounter;

namespace {

// GetSectorInfo hands out pointers into this table, so a rebuild changes the values that holders
// of such a pointer see.
SectorInfo SEC_Infos[2];
// The relative rectangles (x, y, width, height as fractions of the window) of both sectors.
float SEC_Relative[2][4] = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
// Window width and height as InitSectors last read them. Both sectors are built from this copy, so
// a later change of window size reaches them through another InitSectors call.
int SEC_Basis[2] = {0, 0};
bool SEC_DidInit = false;

// Needs SEC_Basis and the sector's SEC_Relative row filled in first. The fractions are scaled to
// pixels and truncated: in a 1920 pixel wide window, x 0.25 and width 0.5 give x 480 and width
// 960.
void BuildSector(int index)
{
    const float W = static_cast<float>(SEC_Basis[0]), H = static_cast<float>(SEC_Basis[1]);
    const float* r = SEC_Relative[index];
    SectorInfo& info = SEC_Infos[index];
    info.rect = Rect_i{static_cast<int32_t>(W * r[0]), static_cast<int32_t>(H * r[1]), static_cast<int32_t>(W * r[2]),
                       static_cast<int32_t>(H * r[3])};
    // The derived sizes come from the truncated pixel rectangle, not from the fractions, so they
    // agree with info.rect.
    info.width = static_cast<float>(info.rect.width);
    info.height = static_cast<float>(info.rect.height);
    // An empty sector gets an inverse of 0 instead of a division by zero.
    info.invWidth = info.width != 0.0f ? 1.0f / info.width : 0.0f;
    info.invHeight = info.height != 0.0f ? 1.0f / info.height : 0.0f;
    info.minSide = std::min(info.width, info.height);
    info.maxSide = std::max(info.width, info.height);
    // The widest 4:3 width that fits the sector's height, capped at its real width. 1920 by 1080
    // gives 4 * 1080 / 3 = 1440, while 600 by 800 gives 1066 and is held to 600.
    info.width43 = static_cast<float>(std::min(info.rect.width, 4 * info.rect.height / 3));
}

// An index past the table falls back to sector 0, so lookups need no range check of their own.
unsigned int SectorIndex(unsigned int index) { return index >= 2 ? 0 : index; }

// Differs, a NaN counting as different.
bool Differs(float a, float b) { return !(a == b); }

// Copies the values that differ and reports whether there were any, which is what makes an anchor
// dirty. Because a NaN differs even from itself, storing one reports a change every time.
bool SetGroup(float* stored, const float* values, int count)
{
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (Differs(stored[i], values[i])) {
            stored[i] = values[i];
            changed = true;
        }
    }
    return changed;
}

}  // namespace

const SectorInfo& GetSectorInfoFor(uint32_t sector) { return *NewUIScreenManager::GetSectorInfo(sector); }

void NewUIScreenManager::InitSectors()
{
    SEC_DidInit = true;
    i()->GetWindowSize(SEC_Basis[0], SEC_Basis[1]);
    // The options are edges given as fractions of the window, not sizes. Starting from 0 and 1
    // makes sector 0 cover the whole window until an option narrows it.
    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    CmdLine::Get("uiLeft", left);
    CmdLine::Get("uiRight", right);
    CmdLine::Get("uiTop", top);
    CmdLine::Get("uiBottom", bottom);
    // Turns edges into origin and size: left 0.25 and right 0.75 become x 0.25 and width 0.5.
    const float relative[4] = {left, top, right - left, bottom - top};
    std::copy(relative, relative + 4, SEC_Relative[0]);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::copy(whole, whole + 4, SEC_Relative[1]);
    BuildSector(0);
    BuildSector(1);
}

const SectorInfo* NewUIScreenManager::GetSectorInfo(unsigned int index)
{
    // Builds the sectors on first use, so callers need not run InitSectors beforehand.
    if (!SEC_DidInit)
        InitSectors();
    return &SEC_Infos[SectorIndex(index)];
}

Rect_i NewUIScreenManager::GetSectorRect(unsigned int index) { return GetSectorInfo(index)->rect; }

void NewUIScreenManager::GetSectorSize(unsigned int& width, unsigned int& height, unsigned int index)
{
    const Rect_i r = GetSectorRect(index);
    width = static_cast<unsigned int>(r.width);
    height = static_cast<unsigned int>(r.height);
}

// ---- anchors ----

UIAnchor* NewUIScreenManager::GetAnchor(std::string name, bool create)
{
    auto it = m_anchors.lower_bound(name);
    if (it != m_anchors.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto anchor = std::make_unique<UIAnchor>();
    anchor->name = name;
    UIAnchor* raw = anchor.get();
    // The map holds the anchor through a unique_ptr, so the raw pointer returned stays good when
    // later insertions rearrange the map.
    m_anchors[name] = std::move(anchor);
    return raw;
}

void NewUIScreenManager::Anchor_SetElements(std::string name, unsigned int mask, const float* values, bool notify)
{
    // values uses the seven-float layout shared by the anchor functions: position 0 and 1,
    // dimension 2 and 3, scale 4, visible 5, enable 6. Groups outside the mask are neither read
    // nor changed.
    UIAnchor* anchor = GetAnchor(name, true);
    bool changed = false;
    if (mask & ANCHOR_Pos)
        changed |= SetGroup(anchor->position, values + 0, 2);
    if (mask & ANCHOR_Dim)
        changed |= SetGroup(anchor->dimension, values + 2, 2);
    if (mask & ANCHOR_Scale)
        changed |= SetGroup(&anchor->scale, values + 4, 1);
    if (mask & ANCHOR_Vis)
        changed |= SetGroup(&anchor->visible, values + 5, 1);
    if (mask & ANCHOR_Enable)
        changed |= SetGroup(&anchor->enable, values + 6, 1);
    // The flag is raised here but not lowered when nothing changed, so an earlier change that has
    // not been sent yet still goes out with the next notification.
    if (changed)
        anchor->dirty = true;
    if (notify)
        Anchor_NotifyIfDirty(name);
}

void NewUIScreenManager::Anchor_SetElement(std::string name, int index, const float* values, bool notify)
{
    // Here values holds just the one group, so it is moved to its place in the seven-float layout.
    // Index 2 with 640 and 480 fills all[2] and all[3] and sets the mask to ANCHOR_Dim.
    float all[7] = {};
    unsigned int mask = 0;
    switch (index) {
    case 0: mask = ANCHOR_Pos, all[0] = values[0], all[1] = values[1]; break;
    case 2: mask = ANCHOR_Dim, all[2] = values[0], all[3] = values[1]; break;
    case 4: mask = ANCHOR_Scale, all[4] = values[0]; break;
    case 5: mask = ANCHOR_Vis, all[5] = values[0]; break;
    case 6: mask = ANCHOR_Enable, all[6] = values[0]; break;
    // An index that does not start a group, such as 1 or 3 (the second half of a pair), is ignored
    // and creates no anchor.
    default: return;
    }
    Anchor_SetElements(std::move(name), mask, all, notify);
}

bool NewUIScreenManager::Anchor_SetFromIE(UIAnchor_Source* source, InterfaceElement* element, bool notify,
                                          bool forceDirty)
{
    // The return value is the notify argument handed back, here and at the end. It does not tell
    // whether the anchor changed.
    if (source == nullptr || element == nullptr)
        return notify;
    UIAnchor* anchor = GetAnchor(source->name, true);
    const Rect_i f = element->Layout().frameRect;
    // The published point lies inside the element's frame at the source's relative position. The
    // offset is truncated before the origin is added: x 30, width 101 and relX 0.5 give 50 + 30 =
    // 80.
    const float values[7] = {static_cast<float>(static_cast<int32_t>(static_cast<float>(f.width) * source->relX) + f.x),
                             static_cast<float>(static_cast<int32_t>(static_cast<float>(f.height) * source->relY) + f.y),
                             static_cast<float>(f.width),
                             static_cast<float>(f.height),
                             element->Layout().computedScale,
                             element->GetVisible() ? 1.0f : 0.0f,
                             element->GetEnabled() ? 1.0f : 0.0f};
    bool changed = SetGroup(anchor->position, values, 2);
    changed |= SetGroup(anchor->dimension, values + 2, 2);
    changed |= SetGroup(&anchor->scale, values + 4, 1);
    changed |= SetGroup(&anchor->visible, values + 5, 1);
    changed |= SetGroup(&anchor->enable, values + 6, 1);
    // forceDirty lets watchers be told again although no value moved. Without notify the anchor
    // stays dirty until a later call sends it.
    if (changed || forceDirty)
        anchor->dirty = true;
    if (notify)
        Anchor_NotifyIfDirty(source->name);
    return notify;
}

void NewUIScreenManager::Anchor_NotifyIfDirty(std::string name)
{
    UIAnchor* anchor = GetAnchor(name, true);
    if (!anchor->dirty)
        return;
    const int frame = static_cast<int>(g_frameCounter);
    // The first notification of a frame sets the count to 1, and the next four find 1 to 4 here
    // and pass. The sixth finds 5 and returns with dirty still set, so a call in a later frame can
    // send the change.
    if (anchor->notifyFrame == frame) {
        const int before = anchor->notifyCount++;
        // At most five notifications a drawn frame; the change waits for a later one.
        if (before > 4)
            return;
    } else {
        anchor->notifyFrame = frame;
        anchor->notifyCount = 1;
    }
    // Cleared before the watchers run, so that a change made by one of them marks the anchor dirty
    // again instead of being wiped out afterwards. Such a nested notification counts towards the
    // same frame limit, which ends watchers that keep triggering each other.
    anchor->dirty = false;
    // A watcher may add or drop watchers while it is told.
    const std::vector<InterfaceElement*> watchers = anchor->watchers;
    // The live list is checked before each call, so a watcher dropped by an earlier one is not
    // called. One added meanwhile is missing from the copy, but Anchor_AddWatcher has already told
    // it.
    for (InterfaceElement* watcher : watchers)
        if (std::find(anchor->watchers.begin(), anchor->watchers.end(), watcher) != anchor->watchers.end())
            watcher->Anchor_ChangeNotify(name);
}

void NewUIScreenManager::Anchor_AddWatcher(std::string name, InterfaceElement* element)
{
    UIAnchor* anchor = GetAnchor(name, true);
    if (std::find(anchor->watchers.begin(), anchor->watchers.end(), element) != anchor->watchers.end())
        return;
    // The list holds plain pointers and owns nothing, so an element has to be taken out with
    // Anchor_DelWatcher before it is destroyed.
    anchor->watchers.push_back(element);
    // A new watcher gets the current values at once, whether or not the anchor is dirty, and this
    // call does not count towards the frame limit. Adding the same element again does nothing.
    element->Anchor_ChangeNotify(name);
}

void NewUIScreenManager::Anchor_DelWatcher(std::string name, InterfaceElement* element)
{
    if (UIAnchor* anchor = GetAnchor(name, false))
        anchor->watchers.erase(std::remove(anchor->watchers.begin(), anchor->watchers.end(), element),
                               anchor->watchers.end());
}

void NewUIScreenManager::Anchor_ClearNotifies(std::string name)
{
    // Allows five more notifications within the same frame. A change held back stays dirty and is
    // not sent from here.
    if (UIAnchor* anchor = GetAnchor(name, false))
        anchor->notifyCount = 0;
}

bool NewUIScreenManager::Anchor_GetElements(std::string name, float* values)
{
    // An unknown name creates nothing and leaves the caller's array untouched. Otherwise values
    // must have room for seven floats.
    const UIAnchor* anchor = GetAnchor(name, false);
    if (anchor == nullptr)
        return false;
    const float all[7] = {anchor->position[0], anchor->position[1], anchor->dimension[0], anchor->dimension[1],
                          anchor->scale,       anchor->visible,     anchor->enable};
    std::copy(all, all + 7, values);
    return true;
}

void NewUIScreenManager::Anchor_SetOptionFlags(std::string name, unsigned int flags)
{
    // Replaces the whole set of bits and creates the anchor if needed. Flags are not placement
    // values, so the anchor does not become dirty.
    GetAnchor(name, true)->optionFlags = flags;
}

unsigned int NewUIScreenManager::Anchor_GetOptionFlags(std::string name)
{
    const UIAnchor* anchor = GetAnchor(name, false);
    // 0 stands both for an unknown anchor and for one without flags.
    return anchor != nullptr ? anchor->optionFlags : 0;
}

bool NewUIScreenManager::Anchor_Index(int n, std::string& name)
{
    if (n < 0)
        return false;
    // Counts along the map's own order, so the names can be listed by raising n from 0 until the
    // call returns false. Adding an anchor in between may shift the positions.
    int index = 0;
    for (const auto& entry : m_anchors) {
        if (index++ == n) {
            name = entry.first;
            return true;
        }
    }
    return false;
}

int NewUIScreenManager::Anchor_NotifyCount(const std::string& name) const
{
    auto it = m_anchors.lower_bound(name);
    // The count goes on past five with the changes held back.
    return it != m_anchors.end() && it->second->notifyFrame == static_cast<int>(g_frameCounter)
               ? std::min(it->second->notifyCount, 5)
               : 0;
}

// ---- anchor definition files ----

void NewUIScreenManager::LoadAnchorFiles()
{
    char found[260] = {};
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst("DATA:UI\\NewUI\\Anchors\\*.lua", found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        const std::string path = std::string("DATA:UI\\NewUI\\Anchors\\") + found;
        // The result is not used, so a file that fails to load does not keep the others from being
        // read.
        LoadAnchorFile(path.c_str());
    }
}

bool NewUIScreenManager::LoadAnchorFile(const char* path)
{
    LuaConfig config("");
    if (!config.LoadFile(path)) {
        dbWarningfAux(0, "Anchor file %s could not be loaded", path);
        return false;
    }
    // A file without the table counts as loaded and defines no anchors.
    if (config.GetType("Anchor_Options") != LuaConfig::LT_Table)
        return true;
    config.PushTable("Anchor_Options");
    // Entries are numbered from 1 and the first missing number ends the list: with 1, 2 and 4
    // present, 4 is not read. An entry that is not a table is skipped without ending it.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) == LuaConfig::LT_Nil)
            break;
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            continue;
        config.PushTable(key.c_str());
        std::string name;
        if (!ReadString(config, "anchorName", name, 127)) {
            dbTracefAux("Anchor entry %s of %s has no anchorName", key.c_str(), path);
            // The entry's table has to be popped on this path too, or the next number would be
            // looked up inside it.
            config.PopTable();
            continue;
        }
        // Starting values for the entry, in the seven-float layout. They differ from those of a
        // fresh UIAnchor, which starts with visible and enable at 0.
        float values[7] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        float a = 0.0f, b = 0.0f;
        if (ReadPair(config, "defPos", a, b))
            values[0] = a, values[1] = b;
        if (ReadPair(config, "defDim", a, b))
            values[2] = a, values[3] = b;
        ReadFloat(config, "defScale", values[4]);
        ReadFloat(config, "defVis", values[5]);
        ReadFloat(config, "defEnable", values[6]);
        // Every group is written, so when a name appears again the later entry replaces all the
        // values of the earlier one.
        Anchor_SetElements(name, ANCHOR_All, values, true);
        std::string options;
        if (ReadString(config, "saveOptions", options, 127)) {
            unsigned int flags = 0;
            const struct {
                const char* word;
                unsigned int bit;
            } words[] = {{"pos", ANCHOR_Pos}, {"dim", ANCHOR_Dim}, {"scale", ANCHOR_Scale}, {"vis", ANCHOR_Vis},
                         {"enable", ANCHOR_Enable}};
            // Words are found anywhere in the text, whatever separates them: "pos,dim" gives 0x01
            // | 0x04 = 0x05.
            for (const auto& w : words)
                if (options.find(w.word) != std::string::npos)
                    flags |= w.bit;
            // Text with none of the words leaves the flags the anchor already has.
            if (flags != 0)
                Anchor_SetOptionFlags(name, flags);
        }
        config.PopTable();
    }
    config.PopTable();
    return true;
}

}  // namespace UI
