/*
 * Outlines nebulae and dust clouds in the sensors view, with one arc set for each kind. Render
 * compares the awake entities with those a set was last built from, sends a changed list through
 * Update, then draws both sets blended. Observer notifications can also mark a set dirty. The
 * sensors manager's static functions at the end own the one instance, which must be created before
 * planes are added or outlines drawn, as those calls do nothing without it.
 */
#include "Source/Engine/Graphics/SensorsOutlines.h"

#include <algorithm>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

constexpr BooleanCap kBlendCap = 6;

vector4 OutlineColour()
{
    const ITweak* tweak = ITweak::i();
    // Without the gameplay tuning the outline falls back to opaque white.
    if (tweak == nullptr)
        return vector4(1.0f, 1.0f, 1.0f, 1.0f);
    const float* c = tweak->DustCloud.sensorsOutlineColour;
    return vector4(c[0], c[1], c[2], c[3]);
}

}  // namespace

SensorsOutlines::SensorsOutlines()
{
    // This edition's universe tells no observers of its awake lists: the outlines are rebuilt
    // when the lists they were built from change (Render compares them).
    m_observer = new Observer(this);
    m_watched = universe;
}

SensorsOutlines::~SensorsOutlines() { delete m_observer; }

void SensorsOutlines::addPlane(float height, float scale, const vector4& colour)
{
    for (ArcArraySet& set : m_sets)
        set.addPlane(height, scale, colour);
}

void SensorsOutlines::Update(unsigned long index, const Selection& objects)
{
    if (index >= SetCount)
        return;
    ArcArraySet& set = m_sets[index];
    set.clear();
    m_dirty[index] = false;
    ++m_rebuilds[index];
    // The default plane at height 0 and scale 1 goes in only if the set has none at this point, so
    // it never joins planes already there.
    if (set.planeCount() == 0)
        set.addPlane(0.0f, 1.0f, OutlineColour());
    // Recorded in the order the spheres are added, because Render compares the awake list with
    // this one position by position.
    m_builtFrom[index].clear();
    for (uint32_t i = 0; i < objects.count(); ++i)
        if (const Ent* object = objects[i]) {
            set.addSphere(object->getPosition(), object->GetAOESphere().Radius);
            m_builtFrom[index].push_back(object);
        }
    set.computeIntersections();
}

void SensorsOutlines::Render(rndTable& rnd, const Universe& world)
{
    // The order must match SetIndex: nebulae at 0, dust clouds at 1.
    const EntType kinds[SetCount] = {EntType::Nebula, EntType::DustCloud};
    for (unsigned long index = 0; index < SetCount; ++index) {
        const std::vector<Ent*>& awake = world.getAwakeEntsOfType(kinds[index]);
        // Pointers, order and length are compared, so going from {A, B} to {B, A} also rebuilds.
        // Positions are not, so a cloud that only moves keeps the outline it was built with.
        if (!m_dirty[index] && !std::equal(awake.begin(), awake.end(), m_builtFrom[index].begin(),
                                           m_builtFrom[index].end()))
            m_dirty[index] = true;
        if (!m_dirty[index])
            continue;
        Selection objects;
        for (Ent* ent : awake)
            objects.push_back_no_find(ent);
        Update(index, objects);
    }
    // The factors are read before they are changed, and setCap returns the earlier state of the
    // capability, so all three can be put back after drawing.
    const unsigned int src = rnd.getSrcBlend(), dest = rnd.getDestBlend();
    const bool blend = rnd.setCap(kBlendCap, true);
    rnd.setSrcBlend(srcalphaBlend);
    rnd.setDestBlend(invsrcalphaBlend);
    for (const ArcArraySet& set : m_sets)
        set.render();
    rnd.setSrcBlend(src);
    rnd.setDestBlend(dest);
    rnd.setCap(kBlendCap, blend);
}

// Only sets a flag; the rebuild waits for the next Render, however many notifications arrive
// before it. Other entity types are ignored.
void SensorsOutlines::Observer::Mark(const Ent* ent)
{
    if (ent == nullptr)
        return;
    if (ent->getEntType() == EntType::Nebula)
        m_owner->m_dirty[Nebulae] = true;
    else if (ent->getEntType() == EntType::DustCloud)
        m_owner->m_dirty[DustClouds] = true;
}

void SensorsOutlines::Observer::Notify_Insertion(Ent* ent) { Mark(ent); }
void SensorsOutlines::Observer::Notify_Removal(Ent* ent) { Mark(ent); }

// ---- The sensors view's outline members -------------------------------------------------------------

SensorsOutlines* SensorsManager::s_outlines = nullptr;

void SensorsManager::createOutlines()
{
    if (s_outlines == nullptr)
        s_outlines = new SensorsOutlines;
}

void SensorsManager::destroyOutlines()
{
    delete s_outlines;
    // Cleared so that later calls see no instance and createOutlines can make a new one.
    s_outlines = nullptr;
}

void SensorsManager::drawOutlines(float)
{
    if (s_outlines != nullptr && isEnabled() && universe != nullptr && Core::m_gl != nullptr)
        s_outlines->Render(*Core::m_gl, *universe);
}

void SensorsManager::addOutlinePlane(float height, float scale, const vector4& colour)
{
    if (s_outlines != nullptr)
        s_outlines->addPlane(height, scale, colour);
}
