// The outlines of nebulae and dust clouds in the sensors view, this edition's: one arc array for
// the nebulae and one for the dust clouds, each cut on the plane y = 0 with the dust clouds'
// outline colour of the gameplay tuning, each rebuilt only when a cloud of its kind joins or
// leaves the universe's awake list, drawn blended through the renderer's table. Owned by the
// sensors view; drawing only, game thread.
#pragma once

#include <vector>

#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Engine/Selection.h"

class Ent;
class Universe;
struct rndTable;

class SensorsOutlines {
public:
    enum SetIndex : unsigned long { Nebulae = 0, DustClouds = 1, SetCount = 2 };

    // Watches the awake nebulae and dust clouds of the universe that exists now (none: nothing is
    // watched); both arrays start dirty.
    SensorsOutlines();
    ~SensorsOutlines();
    SensorsOutlines(const SensorsOutlines&) = delete;
    SensorsOutlines& operator=(const SensorsOutlines&) = delete;

    // A reference plane on both arrays (planes within 100 of one already there are not added).
    void addPlane(float height, float scale, const vector4& colour);
    // Rebuilds array `index` (nothing above 1) from the objects' positions and radii.
    void Update(unsigned long index, const Selection& objects);
    // Rebuilds the dirty arrays from the universe's awake lists, then draws both with blending on
    // (source alpha, one minus source alpha); the blend capability and factors are given back.
    void Render(rndTable& rnd, const Universe& world);

    bool isDirty(unsigned long index) const { return index < SetCount && m_dirty[index]; }
    const ArcArraySet& set(unsigned long index) const { return m_sets[index]; }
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
    // The awake objects each array was last built from (compared by identity; drawing only).
    std::vector<const Ent*> m_builtFrom[SetCount];
    Observer* m_observer = nullptr;
    Universe* m_watched = nullptr;
};
