/*
 * Builds the outline sets of nebulae and dust clouds and tracks when they are out of date. The
 * observer raises a set's dirty flag when a cloud of its kind is inserted or removed; Update
 * lowers the flag and computes the set anew from the objects it is given. SensorsManager holds one
 * shared instance and passes planes on to it while it exists.
 */
#include "Source/Engine/Graphics/SensorsOutlines.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Universe.h"

namespace {

vector4 DefaultOutlineColour()
{
    // Without tweak data the outline is opaque white.
    const ITweak* tweak = ITweak::i();
    if (tweak == nullptr)
        return vector4(1.0f, 1.0f, 1.0f, 1.0f);
    const float* c = tweak->DustCloud.sensorsOutlineColour;
    return vector4(c[0], c[1], c[2], c[3]);
}

}  // namespace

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
    if (set.planeCount() == 0)
        set.addPlane(0.0f, 1.0f, DefaultOutlineColour());
    for (uint32_t i = 0; i < objects.count(); ++i)
        if (const Ent* object = objects[i])
            set.addSphere(object->getPosition(), object->GetAOESphere().Radius);
    // Must come after the last sphere, since any circle may cover part of another's outline.
    set.computeIntersections();
}

void SensorsOutlines::Observer::Mark(const Ent* ent)
{
    if (ent == nullptr)
        return;
    // Joining and leaving both change the union, so both end here; objects of other types leave
    // the flags alone.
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
    // A repeated call keeps the existing object together with its planes.
    if (s_outlines == nullptr)
        s_outlines = new SensorsOutlines;
}

void SensorsManager::destroyOutlines()
{
    delete s_outlines;
    s_outlines = nullptr;
}

void SensorsManager::addOutlinePlane(float height, float scale, const vector4& colour)
{
    // A plane given while no outlines exist is dropped, not saved for a later createOutlines.
    if (s_outlines != nullptr)
        s_outlines->addPlane(height, scale, colour);
}
