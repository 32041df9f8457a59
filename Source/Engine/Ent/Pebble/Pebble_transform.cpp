// Where a pebble is, as both editions' pebbles keep it: the position, also the transform's fourth
// row and the bounding sphere's centre.
#include "Source/Engine/Ent/Pebble/Pebble.h"

void Pebble::setPosition(const vector3& position)
{
    EntOwnTransform<Ent>::setPosition(position);
    m_transform(3, 0) = position.x;
    m_transform(3, 1) = position.y;
    m_transform(3, 2) = position.z;
    boundingSphere.Center = position;
}
