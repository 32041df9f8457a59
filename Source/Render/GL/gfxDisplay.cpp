/*
 * Keeps the sub-views, outputs, device size and named display parameters that decide where and how
 * a pass is drawn. A pass mask selects the active sub-views and builds the list of their indices;
 * making one of them current, or selecting an output, sends its rectangle through
 * GFX_displaySetViewport. The setters for a sub-view or output just store values, which take
 * effect when it is next selected. Parameters live in a map of their own, apart from the
 * workspace.
 */
#include "Source/Render/GL/gfxDisplay.h"

#include <map>

#include "Source/Render/GL/gen3WS.h"

namespace {

subviewWS& Subviews() { return gG3WS.subviews; }

// The sub-view an index names (-1: the current one), or null.
subviewStub* View(int index)
{
    subviewWS& ws = Subviews();
    // With no current sub-view this leaves -1 in place, and the range test below turns it into
    // null.
    if (index == -1)
        index = ws.current;
    if (index < 0 || index >= static_cast<int>(ws.views.size()))
        return nullptr;
    // Points into the vector, so it must not be kept across a change to the list.
    return &ws.views[static_cast<size_t>(index)];
}

std::map<unsigned, DisplayParamStub>& Params()
{
    static std::map<unsigned, DisplayParamStub> params;
    return params;
}

// Expects four floats; a null `out` means the caller does not want them.
void CopyFractions(const float* normalised, vector4* out)
{
    if (out != nullptr)
        *out = vector4(normalised[0], normalised[1], normalised[2], normalised[3]);
}

}  // namespace

void GFX_displaySetDeviceDims(int width, int height)
{
    if (!gG3WS.initialised)
        return;
    gG3WS.device.width = static_cast<uint32_t>(width);
    gG3WS.device.height = static_cast<uint32_t>(height);
}

void GFX_displayGetDeviceDims(int& width, int& height)
{
    if (!gG3WS.initialised)
        return;
    width = static_cast<int>(gG3WS.device.width);
    height = static_cast<int>(gG3WS.device.height);
}

int GFX_subviewsApplyMask(int mask)
{
    subviewWS& ws = Subviews();
    // The early return also skips sub-views whose own mask has changed since, so such a change
    // shows once a different pass mask is applied.
    if (mask == ws.passMask)
        return static_cast<int>(ws.activeList.size());
    ws.passMask = mask;
    ws.activeList.clear();
    for (size_t i = 0; i < ws.views.size(); ++i) {
        subviewStub& v = ws.views[i];
        // With masks 0x1, 0x2 and 0x12, a pass mask of 0x2 activates sub-views 1 and 2. The active
        // list becomes {1, 2}, their positions are 0 and 1, and the result is 2.
        v.active = (v.mask & mask) != 0;
        v.activePosition = -1;
        if (v.active) {
            v.activePosition = static_cast<int32_t>(ws.activeList.size());
            ws.activeList.push_back(static_cast<int32_t>(i));
        }
    }
    // A current sub-view that is still active stays current, though its position may have changed;
    // otherwise none is current until GFX_subviewsSetCurrent picks one.
    if (ws.current < 0 || ws.current >= static_cast<int>(ws.views.size()) ||
        !ws.views[static_cast<size_t>(ws.current)].active)
        ws.current = -1;
    return static_cast<int>(ws.activeList.size());
}

int GFX_subviewsGetMask() { return Subviews().passMask; }

void GFX_subviewsSetCurrent(int position, bool force)
{
    subviewWS& ws = Subviews();
    if (position < 0 || position >= static_cast<int>(ws.activeList.size()))
        return;
    const int index = ws.activeList[static_cast<size_t>(position)];
    // `force` repeats the selection, which is how a rectangle changed on the current sub-view gets
    // applied. It does not bypass the viewport cache, so an equal rectangle is still not sent.
    if (index != ws.current || force) {
        ws.current = index;
        GFX_displaySetViewport(ws.views[static_cast<size_t>(index)].viewport);
    }
}

int GFX_subviewsGetCurrent()
{
    const subviewStub* v = View(-1);
    // Gives the position in the active list, not the index in the whole list, and -1 when nothing
    // active is current.
    return v != nullptr && v->active ? v->activePosition : -1;
}

int GFX_subviewsGetGlobalIndex(int position)
{
    subviewWS& ws = Subviews();
    // Any negative position asks for the current sub-view's index.
    if (position < 0)
        return ws.current >= 0 && ws.current < static_cast<int>(ws.views.size()) ? ws.current : -1;
    if (position >= static_cast<int>(ws.activeList.size()))
        return -1;
    return ws.activeList[static_cast<size_t>(position)];
}

void GFX_subviewsSetMask(int index, int mask)
{
    // Stores the mask without touching the active list, which GFX_subviewsApplyMask rebuilds.
    if (subviewStub* v = View(index))
        v->mask = mask;
}

int GFX_subviewsGetMask(int index)
{
    const subviewStub* v = View(index);
    return v != nullptr ? v->mask : 0;
}

void GFX_subviewsSetViewport(int index, displayRect r)
{
    if (subviewStub* v = View(index))
        v->viewport = r;
}

void GFX_subviewsGetViewport(int index, displayRect* pixels, vector4* fractions)
{
    const subviewStub* v = View(index);
    if (v == nullptr)
        return;
    if (pixels != nullptr)
        *pixels = v->viewport;
    CopyFractions(v->normalised, fractions);
}

void GFX_subviewsSetOutput(int index, int output)
{
    if (subviewStub* v = View(index))
        v->output = output;
}

int GFX_subviewsGetOutput(int index)
{
    const subviewStub* v = View(index);
    return v != nullptr ? v->output : -1;
}

void GFX_subviewsSetFacet(int index, int facet, float offset)
{
    if (subviewStub* v = View(index)) {
        v->facet = facet;
        v->facetOffset = offset;
    }
}

int GFX_subviewsGetFacet(int index, float* offset)
{
    const subviewStub* v = View(index);
    // On an invalid index `offset` is left unwritten, so callers should not read it after a -1.
    if (v == nullptr)
        return -1;
    if (offset != nullptr)
        *offset = v->facetOffset;
    return v->facet;
}

void GFX_subviewsSetMatrix(int index, int type, matrix4 m)
{
    subviewStub* v = View(index);
    // An invalid type is ignored here and in the getter, which then leaves `*m` as it was.
    if (v != nullptr && type >= 0 && type < 10)
        v->matrices[type] = m;
}

void GFX_subviewsGetMatrix(int index, int type, matrix4* m)
{
    const subviewStub* v = View(index);
    if (v != nullptr && m != nullptr && type >= 0 && type < 10)
        *m = v->matrices[type];
}

int GFX_outputsGetCount() { return static_cast<int>(Subviews().outputs.size()); }

void GFX_outputsSetViewport(int output, displayRect r)
{
    subviewWS& ws = Subviews();
    if (output >= 0 && output < static_cast<int>(ws.outputs.size()))
        ws.outputs[static_cast<size_t>(output)].viewport = r;
}

void GFX_outputsGetViewport(int output, displayRect* pixels, vector4* fractions)
{
    subviewWS& ws = Subviews();
    if (output < 0 || output >= static_cast<int>(ws.outputs.size()))
        return;
    const outputStub& o = ws.outputs[static_cast<size_t>(output)];
    if (pixels != nullptr)
        *pixels = o.viewport;
    CopyFractions(o.normalised, fractions);
}

void GFX_outputsSetCurrent(int output, bool force)
{
    subviewWS& ws = Subviews();
    if (output == ws.currentOutput && !force)
        return;
    // Stored before the range check, so an output outside the list also counts as current. It
    // selects the whole device rectangle, and asking for it again does nothing unless forced.
    ws.currentOutput = output;
    if (output >= 0 && output < static_cast<int>(ws.outputs.size()))
        GFX_displaySetViewport(ws.outputs[static_cast<size_t>(output)].viewport);
    else
        GFX_displaySetViewport(gG3WS.device);
}

float GFX_paramGet(unsigned identifier, float fallback)
{
    const auto& params = Params();
    // Looks up with find, since operator[] would add an entry and hide the fallback from later
    // calls.
    const auto it = params.find(identifier);
    return it != params.end() ? it->second.value : fallback;
}

void GFX_paramSet(unsigned identifier, float value) { DisplayParamStub::setParam(identifier, value, true); }

void DisplayParamStub::setParam(unsigned identifier, float value, bool call)
{
    // Creates the entry on first use; a new one has no callback, so its value is stored as given.
    DisplayParamStub& p = Params()[identifier];
    p.identifier = identifier;
    // The callback runs before the store and so sees the old value. It may set other parameters:
    // adding entries to a std::map does not move the one `p` refers to.
    if (p.callback != nullptr && call)
        value = p.callback(identifier, p.value, value);
    p.value = value;
}

void DisplayParamStub::registerParam(unsigned identifier, float value, Callback callback)
{
    // Replaces the value and callback of an existing entry outright, without calling either
    // callback.
    DisplayParamStub& p = Params()[identifier];
    p.identifier = identifier;
    p.value = value;
    p.callback = callback;
}

matrix4 GFX_vrGetMatrix(unsigned) { return matrix4::ident; }
