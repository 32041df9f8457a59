// The legacy star lists' building and drawing through the core's renderer table.
#include "Source/Engine/Graphics/StarField.h"

#include <cmath>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/VertexArray.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace {

// Position, colour and texture coordinates 0.
constexpr unsigned int kStarMask = kVertexPosition | kVertexColour | kVertexUV0;

// The fourth component is 1, which makes the corner a point that the matrices can translate.
void SetPosition(FatVertex& v, const vector3& p)
{
    v.values[kFatPosition + 0] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
}

// Scales v to length 1. A zero vector has no direction, so the fallback comes back instead of a
// division by zero.
vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

// Looked up while a list is constructed, so the manager has to hold the block by then. Without a
// manager the result is null, and drawPointStars draws nothing when its instance has no block.
CompoundStateBlock* StarfieldBlock()
{
    StateBlockManager* manager = StateBlockManager::i();
    return manager != nullptr ? manager->findCompoundStateBlock("starfield", nullptr) : nullptr;
}

}  // namespace

// The quad's white colour and texture coordinates are set here once; drawTexturedStars later
// rewrites just the positions and the alpha.
StarList::StarList(StarType type)
    : m_type(type), m_shader(std::make_unique<CompoundStateBlockInstance>(StarfieldBlock()))
{
    const float corners[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        m_quad[k] = FatVertex{};
        for (int c = 0; c < 4; ++c)
            m_quad[k].values[kFatColour + c] = 1.0f;
        m_quad[k].values[kFatUV + 0] = corners[k][0];
        m_quad[k].values[kFatUV + 1] = corners[k][1];
    }
    // A textured list starts without a texture, and drawTexturedStars returns 0 until setTexture
    // has found one.
    if (type == Point)
        setTexture("Data:Background/Stars/point.tga");
}

StarList::~StarList()
{
    dropTexture();
    if (m_vertexArray != nullptr)
        m_vertexArray->release();
    if (m_displayList != 0 && Core::m_gl != nullptr)
        Core::m_gl->delLists(m_displayList, 1);
}

// Gives back the reference setTexture took.
void StarList::dropTexture()
{
    if (m_texture != nullptr)
        m_texture->release();
    m_texture = nullptr;
}

// Lays the diamond in the plane perpendicular to the line from the origin to the star, so it faces
// a viewer at the origin. The near width and distance are read now: after SetDisplaySettings,
// stars already built keep their size until build runs again.
void StarList::addStarVertices(const Star& star, std::vector<FatVertex>& vertices)
{
    const vector3& p = star.position;
    // At distance d the view is s_nearWidth * d / s_nearDist wide, and h is size / 1024 of that.
    // With near width 2, near distance 1, size 1 and d = 512 the view is 1024 wide and h is 1,
    // half the diamond's diagonal.
    const float d = p.length();
    // No near distance gives no size rather than corners at infinity.
    const float h = s_nearDist != 0.0f ? star.size * (1.0f / 1024.0f) * s_nearWidth * d / s_nearDist : 0.0f;
    // A star at the origin has h = 0, so its four corners coincide and n can be any unit vector.
    const vector3 n = d > 0.0f ? p * (1.0f / d) : vector3(0.0f, 0.0f, 1.0f);
    // World up with its part along n removed. For n = (0, 1, 0) nothing remains and the z axis
    // takes over. Since a and n are perpendicular unit vectors, b needs no scaling.
    const vector3 a = UnitOr(vector3(0.0f, 1.0f, 0.0f) - n * n.y, vector3(0.0f, 0.0f, 1.0f));
    const vector3 b = cross(a, n);
    const vector3 corners[4] = {p + b * h, p - a * h, p - b * h, p + a * h};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        FatVertex v{};
        SetPosition(v, corners[k]);
        v.values[kFatColour + 0] = star.colour.x;
        v.values[kFatColour + 1] = star.colour.y;
        v.values[kFatColour + 2] = star.colour.z;
        v.values[kFatColour + 3] = star.colour.w;
        v.values[kFatUV + 0] = uv[k][0];
        v.values[kFatUV + 1] = uv[k][1];
        vertices.push_back(v);
    }
}

// Textured lists are drawn straight from m_stars. A point list shows stars added later only after
// another build.
void StarList::build()
{
    if (m_type == Point)
        buildPointStars();
}

void StarList::buildPointStars()
{
    m_bounds.Reset();
    m_boundsValid = false;
    if (m_vertexArray != nullptr)
        m_vertexArray->release();
    m_vertexArray = nullptr;
    // A list compiled from earlier stars would hide the new ones.
    if (m_displayList != 0 && Core::m_gl != nullptr)
        Core::m_gl->delLists(m_displayList, 1);
    m_displayList = 0;
    // An empty list ends with no array, no display list and no bounds; drawPointStars then returns
    // at once.
    if (m_stars.empty())
        return;
    std::vector<FatVertex> vertices;
    vertices.reserve(m_stars.size() * 4);
    for (const Star& star : m_stars) {
        addStarVertices(star, vertices);
        m_bounds.BuildAdd(star.position);
    }
    m_boundsValid = true;
    m_vertexArray = VertexArray::create();
    m_vertexArray->set(static_cast<unsigned int>(vertices.size()), vertices.data(), kStarMask);
    m_vertexArray->optimize(true);
}

void StarList::createDisplayList()
{
    rndTable* gl = Core::m_gl;
    // Without vertices there is nothing to compile and no list is asked for.
    if (m_type != Point || gl == nullptr || m_vertexArray == nullptr || m_displayList != 0)
        return;
    const int list = gl->genLists(1);
    // Without a list name the vertex array stays, and drawPointStars goes on drawing from it.
    if (list == 0)
        return;
    m_displayList = list;
    m_vertexArray->apply();
    // A display list stores the vertex data it is compiled from, so the array can be released once
    // the list is closed.
    gl->beginList(list, compileList);
    gl->renderVertexArray(quadPrim, static_cast<int>(m_vertexArray->count()));
    gl->endList();
    m_vertexArray->unapply();
    m_vertexArray->release();
    m_vertexArray = nullptr;
}

// The forward vector is not used. Point stars give 1 whether or not anything was drawn.
int StarList::draw(const vector3& a, const vector3& b, const vector3&, float brightness) const
{
    if (m_type != Point)
        return drawTexturedStars(a, b, brightness);
    drawPointStars(brightness);
    return 1;
}

void StarList::drawPointStars(float brightness) const
{
    rndTable* gl = Core::m_gl;
    CompoundStateBlock* block = m_shader->getBlock();
    StateVariableInstance* values = m_shader->getValues();
    if (gl == nullptr || block == nullptr || values == nullptr || (m_displayList == 0 && m_vertexArray == nullptr))
        return;
    const uint32_t texture = stateTextureRef(m_texture);
    // Brightness scales red, green and blue here and alpha stays 1; textured stars carry it in the
    // alpha instead.
    const float colour[4] = {brightness, brightness, brightness, 1.0f};
    // The block's variables go by index, texture at 0 and colour at 1, and both must be set before
    // executeVariables applies them.
    values->setVariableData(0, &texture);
    values->setVariableData(1, colour);
    block->executeVariables(*values);
    for (int pass = 0; pass < block->getNumBlocks(); ++pass) {
        block->getBlock(pass)->execute();
        if (m_displayList != 0) {
            gl->callList(m_displayList);
        } else if (m_vertexArray->apply()) {
            gl->renderVertexArray(quadPrim, static_cast<int>(m_vertexArray->count()));
            m_vertexArray->unapply();
        }
        // Undoes the pass's state before the next pass begins, even when the array could not be
        // applied; a pass may have no inverse.
        if (std::shared_ptr<StateCommandBlock> inverse = block->getInvBlock(pass))
            inverse->execute();
    }
}

int StarList::drawTexturedStars(const vector3& a, const vector3& b, float brightness) const
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || m_texture == nullptr || m_stars.empty())
        return 0;
    // Up and right: each quad runs top left, bottom left, bottom right, top right, facing the
    // camera.
    const vector3 r = UnitOr(a, vector3(0.0f, 0.0f, 1.0f));
    const vector3 u = UnitOr(b, vector3(0.0f, 0.0f, 1.0f));

    // Every setting changed here is put back as it was, the cull mode, depth writing and the
    // unit's mode included.
    const ComparisonFunc depthFunc = gl->getDepthFunc();
    const bool depthWrite = gl->getDepthWrite();
    const unsigned int cullMode = gl->getCullMode();
    gl->setDepthFunc(alwaysFunc);
    // Without depth writes the stars cannot hide anything drawn after them.
    gl->setDepthWrite(false);
    gl->setCullMode(backCull);
    const BooleanCap caps[] = {6, 5, 3, 8, kCapListEnd};
    CapChanges changed{};
    gl->ensureCaps(caps, &changed);
    const unsigned int srcBlend = gl->getSrcBlend();
    const unsigned int destBlend = gl->getDestBlend();
    // Adds the source colour times its alpha to the frame: at brightness 0.5 a texel with alpha 1
    // adds half its colour.
    gl->setSrcBlend(srcalphaBlend);
    gl->setDestBlend(oneBlend);

    for (FatVertex& corner : m_quad)
        corner.values[kFatColour + 3] = brightness;
    gl->setTextureUnit(0);
    gl->bindTexture(m_texture->name());
    // The mode belongs to the selected unit, so it is read after unit 0 is chosen.
    const unsigned int unitMode = gl->getTextureUnitMode();
    gl->setTextureUnitMode(modulateMode);
    gl->setCap(8, true);

    for (const Star& star : m_stars) {
        // Here size is the full side in world units, so these stars shrink with distance. With a =
        // (0, 1, 0), b = (1, 0, 0) and size 2, corner 0 lies at (-1, 1, 0) from the star and
        // corner 2 at (1, -1, 0).
        const vector3 uh = u * (star.size * 0.5f);
        const vector3 rh = r * (star.size * 0.5f);
        SetPosition(m_quad[0], star.position - uh + rh);
        SetPosition(m_quad[1], star.position - uh - rh);
        SetPosition(m_quad[2], star.position + uh - rh);
        SetPosition(m_quad[3], star.position + uh + rh);
        gl->renderPrimitive(quadPrim, 4, m_quad, kStarMask);
    }

    gl->setTextureUnitMode(unitMode);
    gl->setSrcBlend(srcBlend);
    gl->setDestBlend(destBlend);
    gl->setDepthWrite(depthWrite);
    gl->setDepthFunc(depthFunc);
    gl->setCullMode(cullMode);
    gl->restoreCaps(&changed);
    // Nothing is culled, so the count is the whole list.
    return static_cast<int>(m_stars.size());
}
