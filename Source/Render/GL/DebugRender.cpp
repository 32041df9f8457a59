// Debug drawing: the front end, the channels' bookkeeping, the shapes turned into lines and the
// orders of 2D texts and textured rectangles. The implementation's own making, clearing, 3D texts
// and meshes are DebugRender_proxy.cpp, the display DebugRenderDisplay.cpp, the Lua library
// LuaDebugRenderLib.cpp.
#include "Source/Render/GL/DebugRender.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "Source/Render/GL/DebugRenderOrder.h"

// ---- Front end ----------------------------------------------------------------------------------

DebugRenderProxy* DebugRender::s_pProxy = nullptr;

// Only the pointer is kept: a later registration replaces the earlier one, and neither is deleted
// here.
void DebugRender::Register(DebugRenderProxy* proxy) { s_pProxy = proxy; }

void DebugRender::Unregister(DebugRenderProxy*) { s_pProxy = nullptr; }

// Without a proxy the setting is dropped, not remembered, so it has no effect on a proxy
// registered later.
void DebugRender::SetDisplay(const char* channel, bool shown)
{
    if (s_pProxy != nullptr)
        s_pProxy->SetDisplay(channel, shown);
}

void DebugRender::SetAutoClear(const char* channel, bool cleared)
{
    if (s_pProxy != nullptr)
        s_pProxy->SetAutoClear(channel, cleared);
}

// Defines one forwarding overload per record type. The parameter list follows DebugRender::, so
// short names such as Line are looked up inside the class. The record's type then selects the
// matching virtual Draw of the proxy.
#define QV_FORWARD_DRAW(Record)                                   \
    void DebugRender::Draw(const Record& record, const char* channel) \
    {                                                             \
        if (s_pProxy != nullptr)                                  \
            s_pProxy->Draw(record, channel);                      \
    }
QV_FORWARD_DRAW(Point2D)
QV_FORWARD_DRAW(Line2D)
QV_FORWARD_DRAW(Tri2D)
QV_FORWARD_DRAW(Line)
QV_FORWARD_DRAW(Cube)
QV_FORWARD_DRAW(Sphere)
QV_FORWARD_DRAW(Cylinder)
QV_FORWARD_DRAW(Text3D)
QV_FORWARD_DRAW(Text2D)
QV_FORWARD_DRAW(WText2D)
QV_FORWARD_DRAW(Texture2D)
#undef QV_FORWARD_DRAW

// ---- Channels -----------------------------------------------------------------------------------

namespace {

// Factor from degrees to radians: 90 times it is about 1.5708.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

}  // namespace

// Finds a channel or creates it with Frame's defaults, taking null as the default channel. The
// returned reference stays good while other channels are added, since a std::map does not move its
// entries.
DebugRenderProxyImp::Frame& DebugRenderProxyImp::Channel(const char* name)
{
    return m_channels[name != nullptr ? name : ""];
}

// Looks a channel up without creating it, unlike Channel. Null finds nothing here, whereas an
// empty name finds the default channel if it exists.
DebugRenderProxyImp::Frame* DebugRenderProxyImp::channel(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = m_channels.find(name);
    return found != m_channels.end() ? &found->second : nullptr;
}

// The pointers refer to the map's own keys, so they last only as long as their channels stay in
// the map. The default channel has no name to show and is left out.
void DebugRenderProxyImp::List(std::vector<const char*>& names)
{
    names.clear();
    for (const auto& [name, frame] : m_channels)
        if (!name.empty())
            names.push_back(name.c_str());
}

// Goes through the creating lookup, so a channel can be hidden before anything has been drawn into
// it.
void DebugRenderProxyImp::SetDisplay(const char* channel, bool shown) { Channel(channel).shown = shown; }

bool DebugRenderProxyImp::GetDisplay(const char* name)
{
    const Frame* frame = channel(name);
    // An unknown name answers false, although the same channel would start out shown once created.
    return frame != nullptr && frame->shown;
}

void DebugRenderProxyImp::SetAutoClear(const char* channel, bool cleared) { Channel(channel).autoClear = cleared; }

bool DebugRenderProxyImp::GetAutoClear(const char* name)
{
    const Frame* frame = channel(name);
    return frame != nullptr && frame->autoClear;
}

// Queuing does not look at the shown flag, so a hidden channel collects records too. This and the
// plain overloads below store the record as it is.
void DebugRenderProxyImp::Draw(const DebugRender::Point2D& r, const char* c) { Channel(c).points2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Line2D& r, const char* c) { Channel(c).lines2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Tri2D& r, const char* c) { Channel(c).tris2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::QV2_Point& r, const char* c) { Channel(c).points3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Line& r, const char* c) { Channel(c).lines3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Tri& r, const char* c) { Channel(c).tris3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Sphere& r, const char* c) { Channel(c).spheres.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Texture2D& r, const char* c) { Channel(c).textures2D.push_back(r); }

// Texts are kept terminated whatever the caller left in the last byte.
void DebugRenderProxyImp::Draw(const DebugRender::Text2D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.texts2D.push_back(r);
    // The record is const, so the terminator goes into the queued copy, at index 255 of the 256
    // characters.
    frame.texts2D.back().text[sizeof r.text - 1] = '\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::WText2D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.wtexts2D.push_back(r);
    // sizeof counts bytes, so it is divided by the character size to reach the last index whatever
    // the width of wchar_t.
    frame.wtexts2D.back().text[sizeof r.text / sizeof r.text[0] - 1] = L'\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::RectOutline& r, const char* c)
{
    Frame& frame = Channel(c);
    // The two horizontal and two vertical sides. Swapping x0 with x1, or y0 with y1, yields the
    // same four segments.
    const float ends[4][4] = {
        {r.x0, r.y0, r.x1, r.y0}, {r.x0, r.y0, r.x0, r.y1}, {r.x1, r.y0, r.x1, r.y1}, {r.x0, r.y1, r.x1, r.y1}};
    for (const auto& e : ends) {
        DebugRender::Line2D line;
        line.x0 = e[0], line.y0 = e[1], line.x1 = e[2], line.y1 = e[3];
        line.colour = r.colour;
        line.w = 1.0f;
        frame.lines2D.push_back(line);
    }
}

// Approximates the oval with 24 chords of 15 degrees each. Angle 0 lies at the top of the y radius
// and x follows the sine, so step 6, at 90 degrees, reaches (x + radiusX, y).
void DebugRenderProxyImp::Draw(const DebugRender::OvalOutline& r, const char* c)
{
    Frame& frame = Channel(c);
    // This is the point for step 0, which is why the loop starts at 1. Each end point then becomes
    // the next start, and step 24 comes back to this point within rounding.
    float px = r.x, py = r.y + r.radiusY;
    for (int step = 1; step <= 24; ++step) {
        const float a = static_cast<float>(step * 15) * kDegrees;
        const float nx = r.x + r.radiusX * std::sin(a);
        const float ny = r.y + r.radiusY * std::cos(a);
        DebugRender::Line2D line;
        line.x0 = px, line.y0 = py, line.x1 = nx, line.y1 = ny;
        line.colour = r.colour;
        line.w = r.w;
        frame.lines2D.push_back(line);
        px = nx, py = ny;
    }
}

void DebugRenderProxyImp::Draw(const DebugRender::Cube& r, const char* c)
{
    // Corners 0 to 3 must run around one face and 4 to 7 around the opposite one, with corner i
    // joined to i + 4. Another order would draw diagonals in place of edges.
    static const int kEdges[12][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}, {4, 5}, {4, 7},
                                      {6, 5}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    Frame& frame = Channel(c);
    for (const auto& edge : kEdges) {
        DebugRender::Line line;
        line.start = r.corners[edge[0]];
        line.end = r.corners[edge[1]];
        line.colour = r.colour;
        frame.lines3D.push_back(line);
    }
}

void DebugRenderProxyImp::Draw(const DebugRender::Cylinder& r, const char* c)
{
    Frame& frame = Channel(c);
    // Without this test the angle step would divide by zero. The channel has been looked up by
    // now, so it exists even when no line is added.
    if (r.segments == 0)
        return;
    const vector3 up(0.0f, r.height, 0.0f);
    auto point = [&](uint32_t i) {
        // The division is done in floats so that counts that do not divide 360 still close: 7
        // segments give steps of about 51.43 degrees.
        const float a = static_cast<float>(i) * (360.0f / static_cast<float>(r.segments)) * kDegrees;
        return vector3(r.base.x + r.radiusX * std::sin(a), r.base.y, r.base.z + r.radiusZ * std::cos(a));
    };
    auto add = [&](const vector3& a, const vector3& b) {
        DebugRender::Line line;
        line.start = a;
        line.end = b;
        line.colour = r.colour;
        frame.lines3D.push_back(line);
    };
    // Each segment adds an upright, a base edge and a top edge, so 4 segments make 12 lines. The
    // last pass asks for point(segments), at 360 degrees, which closes both rings.
    for (uint32_t i = 0; i < r.segments; ++i) {
        const vector3 p = point(i);
        const vector3 q = point(i + 1);
        add(p + up, p);
        add(p, q);
        add(p + up, q + up);
    }
}

// ---- Orders of the 2D texts and textured rectangles ---------------------------------------------

namespace {

// Texts without a font first, then font names in descending byte order.
template <class Text>
bool CompareFontOf(const Text& a, const Text& b)
{
    // Handles null before strcmp can see it. Two texts without a font compare false both ways and
    // so count as equal, which the strict ordering of a standard sort requires.
    if (a.font == nullptr || b.font == nullptr)
        return a.font == nullptr && b.font != nullptr;
    // Compares the names, not the pointers, so equal names held in different strings rank as
    // equal. "b" comes before "a".
    return std::strcmp(a.font, b.font) > 0;
}

}  // namespace

bool CompareFont(const DebugRender::Text2D& a, const DebugRender::Text2D& b) { return CompareFontOf(a, b); }
bool CompareFontW(const DebugRender::WText2D& a, const DebugRender::WText2D& b) { return CompareFontOf(a, b); }
bool CompareTexture(const DebugRender::Texture2D& a, const DebugRender::Texture2D& b)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // operator does not promise. The order follows addresses, so it groups equal textures but can
    // differ between runs.
    return std::less<const Texture*>()(a.texture, b.texture);
}
