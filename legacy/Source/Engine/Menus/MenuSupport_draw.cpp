// The menus' drawing through the renderer table (lines, circles, the line to a target, one whole
// frame at once), the yes/no question and the pause banner (MenuSupport.h). Interface positions
// are in the 800 x 600 interface space; drawing coordinates run from 0 to 1 with y upward.
#include "Source/Engine/Menus/MenuSupport.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupportParts.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"

namespace MenuSupport {

namespace {

// The capabilities that make the lines blend over the interface, and the blend factors.
constexpr BooleanCap kLineCaps[] = {16, 6, kCapListEnd};
constexpr unsigned int kSourceAlpha = 772;
constexpr unsigned int kOneMinusSourceAlpha = 773;
constexpr unsigned int kClearAll = 7;
constexpr int kCircleVertices = 50;
constexpr float kCircleStep = 0.12566371f;

// The window's width over its height.
float AspectRatio()
{
    return g_windowHeight > 0 ? static_cast<float>(g_windowWidth) / static_cast<float>(g_windowHeight) : 1.0f;
}

// An interface position as drawing coordinates: the pixel's centre, y up.
vector2 FromInterface(const vector2& point)
{
    return vector2((point.x + 0.375f) / 800.0f, 1.0f - (point.y + 0.375f) / 600.0f);
}

FatVertex Vertex(float x, float y, const vector4* colour)
{
    FatVertex vertex{};
    vertex.values[kFatPosition + 0] = x;
    vertex.values[kFatPosition + 1] = y;
    vertex.values[kFatPosition + 2] = 1.0f;
    vertex.values[kFatPosition + 3] = 1.0f;
    if (colour != nullptr) {
        vertex.values[kFatColour + 0] = colour->x;
        vertex.values[kFatColour + 1] = colour->y;
        vertex.values[kFatColour + 2] = colour->z;
        vertex.values[kFatColour + 3] = colour->w;
    }
    return vertex;
}

// The circle's blend capabilities and factors on for the scope; what they were comes back after.
class BlendScope {
public:
    explicit BlendScope(rndTable& gl) : m_gl(gl), m_changes{}
    {
        m_gl.ensureCaps(kLineCaps, &m_changes);
        m_source = m_gl.getSrcBlend();
        m_destination = m_gl.getDestBlend();
        m_gl.setSrcBlend(kSourceAlpha);
        m_gl.setDestBlend(kOneMinusSourceAlpha);
    }
    ~BlendScope()
    {
        m_gl.setSrcBlend(m_source);
        m_gl.setDestBlend(m_destination);
        m_gl.restoreCaps(&m_changes);
    }
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

private:
    rndTable& m_gl;
    CapChanges m_changes;
    unsigned int m_source = 0;
    unsigned int m_destination = 0;
};

}  // namespace

void DrawNow()
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    Draw* draw = Draw::getInstance();
    draw->begin2D(nullptr);
    gl->beginFrame();
    gl->clearBuffers(kClearAll);
    gl->clearAllStats();
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing())
        if (screens->IsCreated())
            UI::NewUIScreenManager::DrawFunction();
    gl->endFrame();
    gl->displayFrame();
    draw->end2D();
}

void DrawLine(const vector2& a, const vector2& b, float width, const vector4& colour)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    CapChanges changes{};
    gl->ensureCaps(kLineCaps, &changes);
    const vector4 savedColour = gl->getVertexColour();
    const unsigned int savedSource = gl->getSrcBlend();
    const unsigned int savedDestination = gl->getDestBlend();
    const float savedWidth = gl->getLineWidth();
    gl->setSrcBlend(kSourceAlpha);
    gl->setDestBlend(kOneMinusSourceAlpha);
    gl->setLineWidth(width);
    gl->setVertexColour(colour);
    const FatVertex line[2] = {Vertex(a.x, a.y, nullptr), Vertex(b.x, b.y, nullptr)};
    gl->renderPrimitive(linePrim, 2, line, kVertexPosition);
    gl->setVertexColour(savedColour);
    gl->setSrcBlend(savedSource);
    gl->setDestBlend(savedDestination);
    gl->setLineWidth(savedWidth);
    gl->restoreCaps(&changes);
}

void DrawCircle(const vector2& centre, float radius, const vector4& colour)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    BlendScope blend(*gl);
    const float aspect = AspectRatio();
    FatVertex loop[kCircleVertices];
    for (int i = 0; i < kCircleVertices; ++i) {
        const float angle = static_cast<float>(i) * kCircleStep;
        loop[i] = Vertex(centre.x + std::cos(angle) * radius / aspect, centre.y + std::sin(angle) * radius, &colour);
    }
    gl->renderPrimitive(lineLoopPrim, kCircleVertices, loop, kVertexPosition | kVertexColour);
}

void DrawUILine(const vector2& a, const vector2& b, float width, const vector4& colour)
{
    DrawLine(FromInterface(a), FromInterface(b), width / 600.0f, colour);
}

// This renderer draws every line at once: there is no batch to open, so `ownBatch` changes nothing.
void DrawToTarget(const vector2& point, const SelTarg& target, float width, const vector4& colour, float maxRadius,
                  bool)
{
    const vector2 from = FromInterface(point);
    const float lineWidth = width / 600.0f;
    const vector2 centre(target.m_x, target.m_y);
    const float radius = std::min(target.m_screenRadius, maxRadius);
    if (radius < 0.0f) {
        vector2 edge;
        if (EdgeTowards(centre, edge))
            DrawLine(from, edge, lineWidth, colour);
        return;
    }
    // The target's circle is round on a 4:3 screen.
    DrawLine(from, CircleEdgeFrom(from, centre, radius, 1.3333334f), lineWidth, colour);
    DrawCircle(centre, radius, colour);
}

void DrawShipLine(const Vector_2i& pixel, unsigned offset, const vector4& colour, unsigned width, Ship* ship)
{
    if (ship == nullptr || g_pCameraCommand == nullptr)
        return;
    if (!g_pCameraCommand->getCamera().getFrustum().insideFrustum(ship->getPosition()))
        return;
    const vector2 from(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    const vector2 elbow(static_cast<float>(pixel.x) - static_cast<float>(offset), static_cast<float>(pixel.y));
    DrawUILine(from, elbow, static_cast<float>(width), colour);
    if (const SelTarg* target = ship->getSelTarg())
        DrawToTarget(elbow, *target, static_cast<float>(width), colour, ITweak::i()->BuildData.buildMaxCircleSize,
                     false);
}

void ShowPauseScreen(bool show)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    if (screens == nullptr || !screens->IsCreated())
        return;
    UI::NewUIScreen* pause = show ? UI::FindOrLoadScreen("PauseScreen", "UIScreen") : screens->FindScreen("PauseScreen", false);
    if (pause == nullptr)
        return;
    if (show)
        screens->ActivateScreen(pause, UI::ST_Add);
    else
        screens->DeactivateScreen(pause);
}

UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    if (screens == nullptr || !screens->IsCreated())
        return nullptr;
    auto* dialog = dynamic_cast<UI::UIDialog*>(UI::FindOrLoadScreen("YesNoDialog", "UIDialog"));
    if (dialog == nullptr)
        return nullptr;
    auto* message = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    if (message == nullptr)
        return nullptr;
    // Marked-up text, as the label's own text from its description is: a question wraps, and only
    // the marked-up drawing breaks lines where the wrap put them (plain drawing shows a break as a
    // glyph the font lacks).
    message->SetText(text != nullptr ? text : L"", true);
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    AnswerOnlyTo(*dialog, yes, no);
    screens->ActivateScreen(dialog, UI::ST_Add);
    return dialog;
}

}  // namespace MenuSupport
