// The outlines of nebulae and dust clouds in the sensors view: where a horizontal reference plane
// cuts a cloud's sphere of effect it gives a circle, and overlapping circles draw only the outline
// of their union (ArcArray). Two sets of planes, one for nebulae and one for dust clouds, each
// rebuilt only when a cloud of its kind joins or leaves the universe's awake list. Owned by the
// sensors view; drawing only, game thread.
#pragma once

#include <vector>

#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Engine/Selection.h"
#include "Source/Render/GL/gfxHeap.h"

class Ent;
class Universe;

class SensorsOutlines {
public:
    enum SetIndex : unsigned long { Nebulae = 0, DustClouds = 1, SetCount = 2 };

    // Watches the awake nebulae and dust clouds of the universe that exists now (none: nothing is
    // watched); both sets start dirty. The surface "ovr_sensorarcs" is loaded by the first draw.
    SensorsOutlines();
    ~SensorsOutlines();
    SensorsOutlines(const SensorsOutlines&) = delete;
    SensorsOutlines& operator=(const SensorsOutlines&) = delete;

    // A reference plane on both sets (planes within 100 of one already there are not added).
    void addPlane(float height, float scale, const vector4& colour);
    // Rebuilds set `index` (nothing above 1) from the objects' spheres of effect; a set without a
    // plane first gets the default one: height 0, scale 1, the dust clouds' outline colour.
    void Update(unsigned long index, const Selection& objects);
    // Rebuilds the dirty sets from the universe's awake lists, then draws both sets as one line
    // batch into every active sub-view.
    void Render(Universe& world);

    bool isDirty(unsigned long index) const { return index < SetCount && m_dirty[index]; }
    const ArcArraySet& set(unsigned long index) const { return m_sets[index]; }
    // How often a set was rebuilt (for tests of when rebuilding happens).
    unsigned rebuilds(unsigned long index) const { return index < SetCount ? m_rebuilds[index] : 0; }

    class Observer : public Selection::Observer {
    public:
        explicit Observer(SensorsOutlines* owner) : m_owner(owner) {}
        virtual ~Observer() = default;
        void Notify_Insertion(Ent* ent) override;
        void Notify_Removal(Ent* ent) override;

    private:
        void Mark(const Ent* ent);
        SensorsOutlines* m_owner;
    };

private:
    ArcArraySet m_sets[SetCount];
    bool m_dirty[SetCount] = {true, true};
    unsigned m_rebuilds[SetCount] = {0, 0};
    dynHandle m_surface = kInvalidHandle;
    Observer* m_observer = nullptr;
    Universe* m_watched = nullptr;
    // The awake objects each set was last built from, where no observer tells of changes (compared
    // by identity; drawing only).
    std::vector<const Ent*> m_builtFrom[SetCount];
};
