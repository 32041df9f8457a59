// This edition's leader point stands outside the simulation: no object id of the game's and no
// place among the universe's newborns. A mission loads its cinematics when it starts and again
// whenever a saved game of it is loaded, so a point numbered among the game's volumes would
// number every later volume of a loaded game one further than the game that was saved.
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"

namespace {

class LeaderPoint : public QV2_Point {
public:
    // Making an object numbers and files it; the point gives both back at once. The number it
    // took is the last its kind handed out (nothing runs in between), so the next volume takes it.
    LeaderPoint() : QV2_Point("MotionLeader", vector3::zero, false)
    {
        const uint32_t number = m_entID.getNumberPartOfID();
        m_entID.IDEntDied();
        m_entID = EntID();
        m_visibility.setManagedEntID(m_entID);
        if (number != 0 && EntID::lastNumberPart(EntType::Volume) == number)
            EntID::setLastNumberPart(EntType::Volume, number - 1);
        if (universe != nullptr)
            universe->entGone(this);
        setNewborn(false);
    }
};

}  // namespace

MotionLeader::MotionLeader() : m_point(new LeaderPoint()) {}
