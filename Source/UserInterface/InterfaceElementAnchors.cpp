// Anchors: named records of seven values kept by the screen manager. An element drives the anchors
// of its spawn records after each layout that moves it, and follows the anchors it binds.
#include <algorithm>
#include <cstring>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {
// Indexed by AnchorBind, so the order here must match that enum: slot 2 is "edgeL" because
// AB_EdgeL is 2.
const char* const kBindKeys[AB_Count] = {"pivotX", "pivotY", "edgeL", "edgeT", "edgeR", "edgeB",
                                         "width",  "height", "visible", "scale", "mirror"};
}

// The name must not be null, as it is assigned straight to a std::string. Each record is allocated
// on its own, so the pointer handed to the screen manager on a refresh stays the same when the
// vector grows.
void InterfaceElement::AddAnchorSpawn(const char* name, float relX, float relY)
{
    auto spawn = std::make_unique<UIAnchor_Source>();
    spawn->name = name;
    spawn->relX = relX, spawn->relY = relY;
    m_anchorSpawns.push_back(std::move(spawn));
}

// An empty name only clears the bind. The name it replaces stays in the watch list until
// Anchor_ClearAll.
void InterfaceElement::SetAnchorBind(AnchorBind which, const std::string& name)
{
    m_anchorBinds[which] = name;
    if (!name.empty())
        Anchor_Watch(name);
}

void InterfaceElement::ReadAnchors(LuaConfig& config)
{
    if (IsTable(config, "Anchor_Spawns")) {
        config.PushTable("Anchor_Spawns");
        // Entries are sub-tables keyed "1", "2" and so on, and the first gap ends the list. An
        // entry without an anchorName is skipped, but the scan goes on.
        for (int n = 1;; ++n) {
            const std::string key = std::to_string(n);
            if (!IsTable(config, key.c_str()))
                break;
            config.PushTable(key.c_str());
            std::string name;
            if (ReadString(config, "anchorName", name, 127)) {
                float x = 0.0f, y = 0.0f;
                ReadPair(config, "relativePos", x, y);
                AddAnchorSpawn(name.c_str(), x, y);
                std::string options;
                if (ReadString(config, "saveOptions", options, 127)) {
                    unsigned int flags = 0;
                    const struct {
                        const char* word;
                        unsigned int bit;
                    } words[] = {{"pos", 1}, {"dim", 4}, {"scale", 16}, {"vis", 32}, {"enable", 64}};
                    // Words are found as substrings, so no separator is required: "pos,scale"
                    // gives 1 + 16 = 17. With no known word the flags stay 0 and the manager is
                    // not called.
                    for (const auto& w : words)
                        if (options.find(w.word) != std::string::npos)
                            flags += w.bit;
                    if (flags != 0)
                        NewUIScreenManager::i()->Anchor_SetOptionFlags(name, flags);
                }
            }
            config.PopTable();
        }
        config.PopTable();
    }
    if (IsTable(config, "Anchor_Binds")) {
        config.PushTable("Anchor_Binds");
        for (int i = 0; i < AB_Count; ++i)
            ReadString(config, kBindKeys[i], m_anchorBinds[i], 127);
        config.PopTable();
        // Watches are added in a second pass, once all binds are read and the table is popped. An
        // anchor named by several binds is registered only once.
        for (int i = 0; i < AB_Count; ++i)
            if (!m_anchorBinds[i].empty())
                Anchor_Watch(m_anchorBinds[i]);
    }
}

// The element's own list keeps registration to once per name, and it is also what Anchor_ClearAll
// walks to unregister. A watch added to the manager directly would be missed there.
void InterfaceElement::Anchor_Watch(std::string name)
{
    if (std::find(m_watchedAnchors.begin(), m_watchedAnchors.end(), name) != m_watchedAnchors.end())
        return;
    m_watchedAnchors.push_back(name);
    NewUIScreenManager::i()->Anchor_AddWatcher(name, this);
}

void InterfaceElement::Anchor_ClearAll()
{
    // The manager may be absent here, unlike in the other anchor calls; the element's own list is
    // emptied either way.
    if (NewUIScreenManager* manager = NewUIScreenManager::i())
        for (const std::string& name : m_watchedAnchors)
            manager->Anchor_DelWatcher(name, this);
    m_watchedAnchors.clear();
}

void InterfaceElement::Anchor_RefreshSources(bool forceDirty)
{
    for (const auto& spawn : m_anchorSpawns)
        NewUIScreenManager::i()->Anchor_SetFromIE(spawn.get(), this, true, forceDirty);
}

void InterfaceElement::Anchor_ClearNotifies()
{
    for (const auto& spawn : m_anchorSpawns)
        NewUIScreenManager::i()->Anchor_ClearNotifies(spawn->name);
}

// Works from the top down: an element clears its spawns' notifies and forces them out again before
// its children do the same.
void InterfaceElement::Anchor_DeepRefresh()
{
    Anchor_ClearNotifies();
    Anchor_RefreshSources(true);
    for (InterfaceElement* child : m_children)
        child->Anchor_DeepRefresh();
}

// Layout hook that pushes the new rectangle to the driven anchors without forcing them dirty. An
// override has to call this, or refresh the sources itself, to keep them following the element.
void InterfaceElement::Layout_AbsRectAdjusted(const Rect_i&, float) { Anchor_RefreshSources(false); }

// Turns absolute edges into the pivot position relative to the parent, plus a size. With scale 1,
// pivot 0.5, parent x 100, left 300 and right 500, the width is 200 and x is 100 + 200 = 300. A
// computed scale of 0 counts as 1 to avoid dividing by zero.
void InterfaceElement::ApplyAnchorRect(int left, int top, int right, int bottom)
{
    const int w = right - left, h = bottom - top;
    const float cs = m_layout.computedScale != 0.0f ? m_layout.computedScale : 1.0f;
    const int x = static_cast<int>(static_cast<float>(w) / cs * m_layout.pivot[0] + static_cast<float>(left - m_layout.parentRect.x));
    const int y = static_cast<int>(static_cast<float>(h) / cs * m_layout.pivot[1] + static_cast<float>(top - m_layout.parentRect.y));
    SetRectPixels(Rect_i{x, y, w, h});
    FlushLayout();
}

// Applies one anchor's values in steps: pivot and scale, then size, then edges, then visibility.
// Each step flushes the layout it changed, so the next compares against current rectangles. An
// unbound value defaults to the element's own, which makes its comparison equal and leaves the
// layout alone.
void InterfaceElement::Anchor_ChangeNotify(std::string name)
{
    float v[7];
    if (!NewUIScreenManager::i()->Anchor_GetElements(name, v))
        return;
    FlushLayout();
    const Rect_i& outer = m_layout.outerRect;
    // A mirror bind takes the whole rectangle and the visibility, then returns, so other binds to
    // the same anchor are ignored. Values 10, 20, 100, 50 give edges 10, 20, 110, 70.
    if (name == m_anchorBinds[AB_Mirror]) {
        const int left = static_cast<int>(v[0]), top = static_cast<int>(v[1]);
        const int right = static_cast<int>(v[0] + v[2]), bottom = static_cast<int>(v[1] + v[3]);
        if (outer != Rect_i{left, top, right - left, bottom - top})
            ApplyAnchorRect(left, top, right, bottom);
        SetVisible(v[5] == 1.0f);
        return;
    }
    const int px = m_layout.parentRect.x + m_layout.pivotPoint[0];
    const int py = m_layout.parentRect.y + m_layout.pivotPoint[1];
    const float nx = name == m_anchorBinds[AB_PivotX] ? v[0] : static_cast<float>(px);
    const float ny = name == m_anchorBinds[AB_PivotY] ? v[1] : static_cast<float>(py);
    const float ns = name == m_anchorBinds[AB_Scale] ? v[4] : m_layout.scale;
    // Positions are compared as whole pixels, so an anchor at 100.7 does not move a pivot at 100.
    // Scale is compared exactly.
    if (static_cast<int>(nx) != px || static_cast<int>(ny) != py || ns != m_layout.scale) {
        const int relX = static_cast<int>(nx) - m_layout.parentRect.x, relY = static_cast<int>(ny) - m_layout.parentRect.y;
        if (m_layout.SetPosFromPixels(&relX, &relY))
            AddLayoutStatus(1);
        if (ns != m_layout.scale) {
            m_layout.scale = ns;
            AddLayoutStatus(1);
        }
        FlushLayout();
    }
    const float nw = name == m_anchorBinds[AB_Width] ? v[2] : static_cast<float>(m_layout.outerRect.width);
    const float nh = name == m_anchorBinds[AB_Height] ? v[3] : static_cast<float>(m_layout.outerRect.height);
    if (static_cast<int>(nw) != m_layout.outerRect.width || static_cast<int>(nh) != m_layout.outerRect.height) {
        const int w = static_cast<int>(nw), h = static_cast<int>(nh);
        if (m_layout.SetSizeFromPixels(&w, &h))
            AddLayoutStatus(1);
        FlushLayout();
    }
    const Rect_i& o = m_layout.outerRect;
    // An edge bind moves one side and keeps the opposite one, so it resizes: with x 100 and width
    // 200, a left edge of 150 gives width 150. Right and bottom also read the anchor's point, v[0]
    // and v[1], not its size.
    const int left = name == m_anchorBinds[AB_EdgeL] ? static_cast<int>(v[0]) : o.x;
    const int top = name == m_anchorBinds[AB_EdgeT] ? static_cast<int>(v[1]) : o.y;
    const int right = name == m_anchorBinds[AB_EdgeR] ? static_cast<int>(v[0]) : o.x + o.width;
    const int bottom = name == m_anchorBinds[AB_EdgeB] ? static_cast<int>(v[1]) : o.y + o.height;
    if (left != o.x || top != o.y || right != o.x + o.width || bottom != o.y + o.height)
        ApplyAnchorRect(left, top, right, bottom);
    if (name != m_anchorBinds[AB_Visible])
        return;
    SetVisible(v[5] == 1.0f);
}

}  // namespace UI
