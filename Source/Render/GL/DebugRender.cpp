// Debug drawing: the front end and the channels' bookkeeping. The display is DebugRenderDisplay.cpp,
// the Lua library LuaDebugRenderLib.cpp.
#include "Source/Render/GL/DebugRender.h"

#include <cmath>
#include <cstring>
#include <cwchar>

#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/LuaDebugRenderLib.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"

// ---- Front end ----------------------------------------------------------------------------------

DebugRenderProxy* DebugRender::s_pProxy = nullptr;
DebugRender::NearViewFn DebugRender::s_nearView = nullptr;

void DebugRender::Register(DebugRenderProxy* proxy) { s_pProxy = proxy; }

void DebugRender::Unregister(DebugRenderProxy*) { s_pProxy = nullptr; }

void DebugRender::Display(float time, int flags)
{
    if (s_pProxy != nullptr)
        s_pProxy->Display(time, flags);
}

bool DebugRender::FilterTest(unsigned value) { return s_pProxy != nullptr && s_pProxy->FilterTest(value); }

std::string DebugRender::GetFilterFlagsStrings()
{
    return s_pProxy != nullptr ? s_pProxy->GetFilterFlagsStrings() : std::string();
}

void DebugRender::SetFilterFlagsStrings(std::string text)
{
    if (s_pProxy != nullptr)
        s_pProxy->SetFilterFlagsStrings(std::move(text));
}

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

// The game's start-up and shut-down lists clear through here; tests follow the order.
// stand-in: none
void DebugRender::Clear(const char* channel, float time, int flags)
{
    StandIn::record("DebugRender::Clear", static_cast<uint32_t>(flags));
    if (s_pProxy != nullptr)
        s_pProxy->Clear(channel, time, flags);
}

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
QV_FORWARD_DRAW(Mesh3D)
#undef QV_FORWARD_DRAW

void DebugRender::Text3D::setText(const char* value)
{
    std::memset(text, 0, sizeof text);
    if (value != nullptr)
        std::strncpy(text, value, sizeof text - 1);
    wide = false;
}

void DebugRender::Text3D::setText(const wchar_t* value)
{
    std::memset(text, 0, sizeof text);
    if (value != nullptr)
        std::wcsncpy(wtext, value, sizeof wtext / sizeof wtext[0] - 1);
    wide = true;
}

// ---- Channels -----------------------------------------------------------------------------------

dynHandle DebugRenderProxyImp::dbr_surf2Dpoints = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf2Dlines = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf2Dtris = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf3Dpoints = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf3Dlines = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf3Dtris = kInvalidHandle;
dynHandle DebugRenderProxyImp::dbr_surf2Dtex = kInvalidHandle;
uint32_t DebugRenderProxyImp::Mesh3D_Tint_Ident = 0;
std::vector<std::string>* DebugRenderProxyImp::s_log = nullptr;

namespace {

struct SharedSurface {
    dynHandle* instance;
    const char* name;
};

const SharedSurface kSurfaces[] = {
    {&DebugRenderProxyImp::dbr_surf2Dpoints, "ati_2dpoints"}, {&DebugRenderProxyImp::dbr_surf2Dlines, "ati_2dlines"},
    {&DebugRenderProxyImp::dbr_surf2Dtris, "ati_2dtris"},     {&DebugRenderProxyImp::dbr_surf3Dpoints, "ati_3dpoints"},
    {&DebugRenderProxyImp::dbr_surf3Dlines, "ati_3dlines"},   {&DebugRenderProxyImp::dbr_surf3Dtris, "ati_3dtris"},
    {&DebugRenderProxyImp::dbr_surf2Dtex, "ati_2dtex"},
};

constexpr float kDegrees = 3.14159265358979f / 180.0f;

}  // namespace

DebugRenderProxyImp::DebugRenderProxyImp()
{
    m_channels[""];
    Mesh3D_Tint_Ident = GFX_identGenStr("tint", false);
    EnsureSurfaces();
    std::string flags;
    CmdLine::Get("DebugRenderFlags", flags);
    SetFilterFlagsStrings(flags);
}

DebugRenderProxyImp::~DebugRenderProxyImp()
{
    if (DebugRender::s_pProxy == this)
        DebugRender::Unregister(this);
}

void DebugRenderProxyImp::EnsureSurfaces()
{
    if (!gG3WS.initialised)
        return;
    for (const SharedSurface& surface : kSurfaces)
        if (GFX_surfInstanceGet(*surface.instance) == nullptr)
            *surface.instance = GFX_surfInstanceCreate(GFX_surfLoad(surface.name, false));
}

void DebugRenderProxyImp::Log(const std::string& line)
{
    if (s_log != nullptr)
        s_log->push_back(line);
}

DebugRenderProxyImp::Frame& DebugRenderProxyImp::Channel(const char* name)
{
    return m_channels[name != nullptr ? name : ""];
}

DebugRenderProxyImp::Frame* DebugRenderProxyImp::channel(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = m_channels.find(name);
    return found != m_channels.end() ? &found->second : nullptr;
}

void DebugRenderProxyImp::List(std::vector<const char*>& names)
{
    names.clear();
    for (const auto& [name, frame] : m_channels)
        if (!name.empty())
            names.push_back(name.c_str());
}

std::string DebugRenderProxyImp::GetFilterFlagsStrings()
{
    std::string text;
    if (m_filterFlags & 1)
        text += "damage,";
    if (m_filterFlags & 2)
        text += "collision,";
    if (m_filterFlags & 3)
        text += "healing,";
    return text;
}

void DebugRenderProxyImp::SetFilterFlagsStrings(std::string text)
{
    uint32_t flags = 0;
    if (text.find("damage") != std::string::npos)
        flags |= DebugRender::FilterDamage;
    if (text.find("collision") != std::string::npos)
        flags |= DebugRender::FilterCollision;
    if (text.find("healing") != std::string::npos)
        flags |= DebugRender::FilterHealing;
    m_filterFlags = flags;
}

void DebugRenderProxyImp::SetDisplay(const char* channel, bool shown) { Channel(channel).shown = shown; }

bool DebugRenderProxyImp::GetDisplay(const char* name)
{
    const Frame* frame = channel(name);
    return frame != nullptr && frame->shown;
}

void DebugRenderProxyImp::SetAutoClear(const char* channel, bool cleared) { Channel(channel).autoClear = cleared; }

bool DebugRenderProxyImp::GetAutoClear(const char* name)
{
    const Frame* frame = channel(name);
    return frame != nullptr && frame->autoClear;
}

void DebugRenderProxyImp::Clear(const char* name, float time, int flags)
{
    Frame* frame = channel(name);
    if (frame == nullptr)
        return;
    if (flags & 0x01) {
        frame->points2D.clear();
        frame->lines2D.clear();
        frame->tris2D.clear();
        frame->texts2D.clear();
        frame->wtexts2D.clear();
        frame->textures2D.clear();
        if (time < 0.0f) {
            frame->texts3D.clear();
        } else {
            std::vector<DebugRender::Text3D> kept;
            kept.reserve(frame->texts3D.size());
            for (DebugRender::Text3D& text : frame->texts3D) {
                if (text.lifetime > 0.0f)
                    text.lifetime -= time;
                if (text.lifetime > 0.0f)
                    kept.push_back(text);
            }
            frame->texts3D.swap(kept);
        }
    }
    if (flags & 0x02)
        frame->points3D.clear();
    if (flags & 0x04)
        frame->lines3D.clear();
    if (flags & 0x08)
        frame->tris3D.clear();
    if (flags & 0x10)
        frame->meshes.clear();
    if (flags & 0x20)
        frame->spheres.clear();
}

void DebugRenderProxyImp::Draw(const DebugRender::Point2D& r, const char* c) { Channel(c).points2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Line2D& r, const char* c) { Channel(c).lines2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Tri2D& r, const char* c) { Channel(c).tris2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::QV2_Point& r, const char* c) { Channel(c).points3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Line& r, const char* c) { Channel(c).lines3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Tri& r, const char* c) { Channel(c).tris3D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Sphere& r, const char* c) { Channel(c).spheres.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Texture2D& r, const char* c) { Channel(c).textures2D.push_back(r); }
void DebugRenderProxyImp::Draw(const DebugRender::Mesh3D& r, const char* c) { Channel(c).meshes.push_back(r); }

// Texts are kept terminated whatever the caller left in the last byte.
void DebugRenderProxyImp::Draw(const DebugRender::Text2D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.texts2D.push_back(r);
    frame.texts2D.back().text[sizeof r.text - 1] = '\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::WText2D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.wtexts2D.push_back(r);
    frame.wtexts2D.back().text[sizeof r.text / sizeof r.text[0] - 1] = L'\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::Text3D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.texts3D.push_back(r);
    DebugRender::Text3D& kept = frame.texts3D.back();
    if (kept.wide)
        kept.wtext[sizeof kept.wtext / sizeof kept.wtext[0] - 1] = L'\0';
    else
        kept.text[sizeof kept.text - 1] = '\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::RectOutline& r, const char* c)
{
    Frame& frame = Channel(c);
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

void DebugRenderProxyImp::Draw(const DebugRender::OvalOutline& r, const char* c)
{
    Frame& frame = Channel(c);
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
    if (r.segments == 0)
        return;
    const vector3 up(0.0f, r.height, 0.0f);
    auto point = [&](uint32_t i) {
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
    for (uint32_t i = 0; i < r.segments; ++i) {
        const vector3 p = point(i);
        const vector3 q = point(i + 1);
        add(p + up, p);
        add(p, q);
        add(p + up, q + up);
    }
}

namespace {
// The Lua library is there from the program's start, before any state registers its list (and is
// linked wherever debug drawing is).
LuaDebugRenderLib& gLibrary = LuaDebugRenderLib::instance();
}  // namespace
