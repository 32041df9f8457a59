// Debug drawing of this edition: the front end's display, clearing and filter calls, the
// implementation's making (the shared surfaces, the filter flags of the command line), its clearing
// by kind and by 3D texts' lifetimes, 3D texts and meshes.
#include <cstring>
#include <cwchar>

#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/LuaDebugRenderLib.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"

// While this is null, Display2DElements skips every 3D text.
DebugRender::NearViewFn DebugRender::s_nearView = nullptr;

// Like the other calls of the front end here, this does nothing without a registered proxy, so
// callers need not test for one.
void DebugRender::Display(float time, int flags)
{
    if (s_pProxy != nullptr)
        s_pProxy->Display(time, flags);
}

// Without a proxy no filter passes.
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

// The game's start-up and shut-down lists clear through here; tests follow the order.
// stand-in: none
void DebugRender::Clear(const char* channel, float time, int flags)
{
    // Recorded before the proxy test, so the call is noted even when no proxy is registered.
    StandIn::record("DebugRender::Clear", static_cast<uint32_t>(flags));
    if (s_pProxy != nullptr)
        s_pProxy->Clear(channel, time, flags);
}

void DebugRender::Draw(const Mesh3D& record, const char* channel)
{
    if (s_pProxy != nullptr)
        s_pProxy->Draw(record, channel);
}

// The buffer is zeroed first and at most its size less one is copied, so an overlong text is cut
// and still ends in a zero. A null value gives an empty text.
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
    // The limit counts characters, not bytes, hence the division by the element size.
    if (value != nullptr)
        std::wcsncpy(wtext, value, sizeof wtext / sizeof wtext[0] - 1);
    // Display2DElements chooses between `text` and `wtext` by this flag when it measures, logs and
    // prints.
    wide = true;
}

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

// Ties a shared handle to the name of the surface it is made from, so that EnsureSurfaces can fill
// all the handles in one loop.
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

}  // namespace

DebugRenderProxyImp::DebugRenderProxyImp()
{
    // Indexing the map creates the unnamed channel, so it exists before anything is drawn.
    m_channels[""];
    Mesh3D_Tint_Ident = GFX_identGenStr("tint", false);
    EnsureSurfaces();
    // If the command line leaves this empty, the call below sets no filter at all.
    std::string flags;
    CmdLine::Get("DebugRenderFlags", flags);
    SetFilterFlagsStrings(flags);
}

DebugRenderProxyImp::~DebugRenderProxyImp()
{
    // Only the registered proxy unregisters itself, so destroying another instance leaves the
    // active one in place.
    if (DebugRender::s_pProxy == this)
        DebugRender::Unregister(this);
}

void DebugRenderProxyImp::EnsureSurfaces()
{
    if (!gG3WS.initialised)
        return;
    // Only a handle that gives no instance gets a new one, so repeated calls create nothing twice,
    // and a surface whose instance is gone is made again.
    for (const SharedSurface& surface : kSurfaces)
        if (GFX_surfInstanceGet(*surface.instance) == nullptr)
            *surface.instance = GFX_surfInstanceCreate(GFX_surfLoad(surface.name, false));
}

void DebugRenderProxyImp::Log(const std::string& line)
{
    // Logging is off until s_log is pointed at a list; the list belongs to whoever set it.
    if (s_log != nullptr)
        s_log->push_back(line);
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

// Looks for each word anywhere in the text, so order and separators do not matter, but case does.
// The result replaces the old flags: "damage,healing" turns collision off, and a text without a
// known word turns everything off.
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

// Each bit empties the same kinds it draws in Display, and bit 0x01 therefore covers the 3D texts
// as well. An unknown channel is left alone.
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
        // A negative time drops all 3D texts at once, whatever lifetime they have left.
        if (time < 0.0f) {
            frame->texts3D.clear();
        } else {
            std::vector<DebugRender::Text3D> kept;
            kept.reserve(frame->texts3D.size());
            for (DebugRender::Text3D& text : frame->texts3D) {
                // A lifetime of 0.5 cleared with a time of 0.2 goes to 0.3, then 0.1, and the text
                // is dropped the third time. One queued with 0 or less is not counted down and
                // goes at the first clear, so with automatic clearing it lasts one frame.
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

void DebugRenderProxyImp::Draw(const DebugRender::Mesh3D& r, const char* c) { Channel(c).meshes.push_back(r); }

void DebugRenderProxyImp::Draw(const DebugRender::Text3D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.texts3D.push_back(r);
    // The terminator is written into the stored copy, because a caller may have filled the
    // record's buffer without setText. Printing and Narrow read up to the zero and would run past
    // a full buffer.
    DebugRender::Text3D& kept = frame.texts3D.back();
    if (kept.wide)
        kept.wtext[sizeof kept.wtext / sizeof kept.wtext[0] - 1] = L'\0';
    else
        kept.text[sizeof kept.text - 1] = '\0';
}

namespace {
// The Lua library is there from the program's start, before any state registers its list (and is
// linked wherever debug drawing is).
LuaDebugRenderLib& gLibrary = LuaDebugRenderLib::instance();
}  // namespace
