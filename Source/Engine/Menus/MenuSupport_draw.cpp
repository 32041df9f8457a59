// The menus' drawing (lines, circles, the line to a target, one whole frame at once), the yes/no
// question and the pause banner (MenuSupport.h).
#include "Source/Engine/Menus/MenuSupport.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Menus/MenuSupportParts.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"

namespace MenuSupport {

namespace {

// The screen's width over its height (the window's).
float AspectRatio()
{
    // A 1920 by 1080 window gives about 1.78; a height of zero gives 1, so nothing is divided by
    // it.
    return g_windowHeight > 0 ? static_cast<float>(g_windowWidth) / static_cast<float>(g_windowHeight) : 1.0f;
}

// A pixel position as screen units: the pixel's centre, y up.
vector2 FromPixels(const vector2& pixel)
{
    // A window size of zero counts as one pixel here, which keeps both divisions below defined.
    const float width = g_windowWidth > 0 ? static_cast<float>(g_windowWidth) : 1.0f;
    const float height = g_windowHeight > 0 ? static_cast<float>(g_windowHeight) : 1.0f;
    // In an 800 by 600 window the top left pixel (0, 0) becomes about (0.0005, 0.9994), and (400,
    // 300) about (0.5005, 0.4994).
    return vector2((pixel.x + 0.375f) / width, 1.0f - (pixel.y + 0.375f) / height);
}

// Position and colour go in as given, so callers must have turned pixels into screen units already
// (FromPixels).
void SetVertex(batchVertex& vertex, float x, float y, const vector4& colour)
{
    vertex.pos[0] = x, vertex.pos[1] = y, vertex.pos[2] = 1.0f, vertex.pos[3] = 1.0f;
    vertex.rgba[0] = colour.x, vertex.rgba[1] = colour.y, vertex.rgba[2] = colour.z, vertex.rgba[3] = colour.w;
    vertex.uv[0] = vertex.uv[1] = 0.0f;
}

}  // namespace

// The start and the end of the frame hang on the same flag, so they run as a pair or not at all.
// The screens' drawing goes between them, and it also runs when the device reports no size.
void DrawNow()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    const bool device = width > 0 && height > 0;
    if (device) {
        GFX_displayStartFrame(-1.0f, 0.0f);
        GFX_displayClearTargets(7);
    }
    if (screens != nullptr && screens->IsCreated())
        screens->DrawFunction();
    if (device) {
        GFX_displayEndFrame();
        GFX_displayShowFrame();
    }
}

// Takes both ends in screen units; DrawUILine is the way in for pixels. It only adds to the lines
// batch, which the caller must have started, as DrawToTarget and DrawShipLine do.
void DrawLine(const vector2& a, const vector2& b, float, const vector4& colour)
{
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, 2, 2, &indices);
    // Without room in the batch the line is dropped, and nothing is claimed.
    if (vertices == nullptr || indices == nullptr)
        return;
    SetVertex(vertices[0], a.x, a.y, colour);
    SetVertex(vertices[1], b.x, b.y, colour);
    indices[0] = 0;
    indices[1] = 1;
    GFX_batchGeoClaim(BATCH_Lines, 2, 2);
}

// Draws the circle as a closed ring of 64 straight pieces. Neighbouring pieces share a vertex, so
// 64 vertices need 128 indices. Like DrawLine, it needs a started lines batch.
void DrawCircle(const vector2& centre, float radius, const vector4& colour)
{
    constexpr int kSegments = 64;
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, kSegments, 2 * kSegments, &indices);
    if (vertices == nullptr || indices == nullptr)
        return;
    const float aspect = AspectRatio();
    for (int i = 0; i < kSegments; ++i) {
        // The step is a full turn in radians divided by kSegments (6.2831853 / 64), so the two
        // numbers must change together.
        const float angle = static_cast<float>(i) * 0.09817477f;
        // The radius is in units of the screen's height, so its horizontal part is divided by the
        // aspect ratio to look round. At 1920 by 1080 a radius of 0.1 is 108 pixels high, and
        // 0.05625 of the width is 108 pixels too.
        SetVertex(vertices[i], centre.x + std::cos(angle) * radius / aspect, centre.y + std::sin(angle) * radius, colour);
        indices[2 * i] = static_cast<unsigned short>(i);
        // The last vertex, 63, joins back to vertex 0, which closes the ring.
        indices[2 * i + 1] = static_cast<unsigned short>((i + 1) % kSegments);
    }
    GFX_batchGeoClaim(BATCH_Lines, kSegments, 2 * kSegments);
}

void DrawUILine(const vector2& a, const vector2& b, float width, const vector4& colour)
{
    DrawLine(FromPixels(a), FromPixels(b), width, colour);
}

// The point is in pixels, while the target's centre and radius are used as screen units without
// conversion. Pass false for ownBatch when a lines batch is already started, as DrawShipLine does.
void DrawToTarget(const vector2& point, const SelTarg& target, float width, const vector4& colour, float maxRadius,
                  bool ownBatch)
{
    if (ownBatch) {
        dynHandle* surface = UI::NewUIScreenManager::GetUISurface(0);
        GFX_batchGeoStart(BATCH_Lines, surface != nullptr ? *surface : kInvalidHandle);
    }
    const vector2 from = FromPixels(point);
    const vector2 centre = target.m_screenCentre;
    const float radius = std::min(target.m_screenRadius, maxRadius);
    // A negative radius, from the target or from maxRadius, means no circle: the line then runs to
    // the point EdgeTowards finds, or is left out when it finds none.
    if (radius < 0.0f) {
        vector2 edge;
        if (EdgeTowards(centre, edge))
            DrawLine(from, edge, width, colour);
    } else {
        // The line stops at the point CircleEdgeFrom gives, not at the centre. It gets the same
        // aspect ratio as DrawCircle uses, so both work with one shape.
        DrawLine(from, CircleEdgeFrom(from, centre, radius, AspectRatio()), width, colour);
        DrawCircle(centre, radius, colour);
    }
    if (ownBatch)
        GFX_batchGeoEnd(BATCH_Lines);
}

// Draws a level piece from the pixel to an elbow on its left, then a line from the elbow to the
// ship's target mark. A ship whose position is outside the camera's frustum gets neither piece.
void DrawShipLine(const Vector_2i& pixel, unsigned offset, const vector4& colour, unsigned width, Ship* ship)
{
    if (ship == nullptr || g_pCameraCommand == nullptr)
        return;
    if (!g_pCameraCommand->getCamera().getFrustum().insideFrustum(ship->getPosition()))
        return;
    const SelTarg* target = ship->getSelTarg(0);
    dynHandle* surface = UI::NewUIScreenManager::GetUISurface(0);
    GFX_batchGeoStart(BATCH_Lines, surface != nullptr ? *surface : kInvalidHandle);
    const vector2 from(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    // Both numbers become floats before the subtraction. As integers, 10 minus an unsigned 40
    // would wrap to a huge value instead of giving -30.
    const vector2 elbow(static_cast<float>(pixel.x) - static_cast<float>(offset), static_cast<float>(pixel.y));
    DrawUILine(from, elbow, static_cast<float>(width), colour);
    // A ship without a target entry keeps the level piece alone. The last argument is false
    // because the batch started above is still in use.
    if (target != nullptr)
        DrawToTarget(elbow, *target, static_cast<float>(width), colour, ITweak::i()->BuildData.buildMaxCircleSize, false);
    GFX_batchGeoEnd(BATCH_Lines);
}

void ShowPauseScreen(bool show)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    // With "noPauseBanner" on the command line, a call to show the banner takes the other branch
    // and deactivates it.
    if (UI::NewUIScreen* pause = screens->FindScreen("PauseScreen", false)) {
        if (show && !CmdLine::Exist("noPauseBanner"))
            screens->ActivateScreen(pause, UI::ST_Add);
        else
            screens->DeactivateScreen(pause);
    }
    // The screen named by "ihateui" is loaded afresh on every call, whether the pause begins or
    // ends.
    char name[127] = "";
    if (!CmdLine::Get("ihateui", name, sizeof(name)) || name[0] == '\0')
        return;
    UI::NewUIScreen* screen = screens->FindScreen(name, false);
    if (screen == nullptr)
        return;
    // Taken before the unload, because the load below needs the file, name and type after the old
    // screen is gone.
    const UI::UIScreenInfo info = screen->GetUIScreenInfo();
    screens->UnloadScreen(screen);
    screens->Flush();
    if (UI::NewUIScreen* reloaded = screens->LoadScreen(info.fileName.c_str(), info.name.c_str(), info.type.c_str(), true))
        screens->ActivateScreen(reloaded, UI::ST_Add);
}

// Returns null when there is nothing to show, so callers must test the result. A null text shows
// an empty message.
UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no)
{
    // Loaded when no screen map brought it; a screen of that name that is no dialog, or a dialog
    // without its message label, shows nothing.
    UI::UIDialog* dialog = LoadYesNoDialog();
    if (dialog == nullptr)
        return nullptr;
    auto* message = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    if (message == nullptr)
        return nullptr;
    message->SetText(text != nullptr ? text : L"", true);
    dialog->UseCancelTimer(-1.0f);
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    // The callbacks are handed over before the activation, so the dialog comes up with its answers
    // in place.
    AnswerOnlyTo(*dialog, yes, no);
    UI::NewUIScreenManager::i()->ActivateScreen(dialog, UI::ST_Add);
    return dialog;
}

}  // namespace MenuSupport
