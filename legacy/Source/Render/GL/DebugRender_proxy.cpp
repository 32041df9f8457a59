// Debug drawing of the legacy edition: the front end's display and clearing, the queue kinds of
// its own, the implementation's making and its clearing, which leaves the vertex-array queues as
// they are (their arrays go with the channel).
#include <cstring>
#include <cwchar>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/LuaDebugRenderLib.h"

void DebugRender::Display()
{
    if (s_pProxy != nullptr)
        s_pProxy->Display();
}

void DebugRender::Clear(const char* channel)
{
    if (s_pProxy != nullptr)
        s_pProxy->Clear(channel);
}

#define QV_FORWARD_DRAW(Record)                                       \
    void DebugRender::Draw(const Record& record, const char* channel) \
    {                                                                 \
        if (s_pProxy != nullptr)                                      \
            s_pProxy->Draw(record, channel);                          \
    }
QV_FORWARD_DRAW(Lines2DDupeVerts)
QV_FORWARD_DRAW(Tris2DDupeVerts)
QV_FORWARD_DRAW(RectOutline)
QV_FORWARD_DRAW(OvalOutline)
QV_FORWARD_DRAW(QV2_Point)
QV_FORWARD_DRAW(Tri)
QV_FORWARD_DRAW(WText3D)
#undef QV_FORWARD_DRAW

bool CompareLine(const DebugRender::Line2D& a, const DebugRender::Line2D& b) { return a.w < b.w; }

DebugRenderProxyImp::Frame::~Frame()
{
    for (DebugRender::Lines2DDupeVerts& entry : lineArrays2D) {
        delete[] entry.vertices;
        entry.vertices = nullptr;
    }
    for (DebugRender::Tris2DDupeVerts& entry : triArrays2D) {
        delete[] entry.vertices;
        entry.vertices = nullptr;
    }
}

DebugRenderProxyImp::DebugRenderProxyImp() { m_channels[""]; }

DebugRenderProxyImp::~DebugRenderProxyImp()
{
    if (DebugRender::s_pProxy == this)
        DebugRender::Unregister(this);
}

void DebugRenderProxyImp::Clear(const char* name)
{
    Frame* frame = channel(name);
    if (frame == nullptr)
        return;
    frame->points2D.clear();
    frame->lines2D.clear();
    frame->tris2D.clear();
    frame->points3D.clear();
    frame->lines3D.clear();
    frame->tris3D.clear();
    frame->spheres.clear();
    frame->texts2D.clear();
    frame->wtexts2D.clear();
    frame->textures2D.clear();
    frame->texts3D.clear();
    frame->wtexts3D.clear();
}

void DebugRenderProxyImp::Draw(const DebugRender::Lines2DDupeVerts& r, const char* c)
{
    Channel(c).lineArrays2D.push_back(r);
}

void DebugRenderProxyImp::Draw(const DebugRender::Tris2DDupeVerts& r, const char* c)
{
    Channel(c).triArrays2D.push_back(r);
}

// Texts are kept terminated whatever the caller left in the last character.
void DebugRenderProxyImp::Draw(const DebugRender::Text3D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.texts3D.push_back(r);
    frame.texts3D.back().text[DebugRender::kTextLength - 1] = '\0';
}

void DebugRenderProxyImp::Draw(const DebugRender::WText3D& r, const char* c)
{
    Frame& frame = Channel(c);
    frame.wtexts3D.push_back(r);
    frame.wtexts3D.back().text[DebugRender::kTextLength - 1] = L'\0';
}

namespace {
// The Lua library is there from the program's start, before any state registers its list.
LuaDebugRenderLib& gLibrary = LuaDebugRenderLib::instance();
}  // namespace
