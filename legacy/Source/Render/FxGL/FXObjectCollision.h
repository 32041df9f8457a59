// What this edition's effect objects keep beyond the shared base, read inside
// FXManager::Object: a collision radius. Not a header of its own: FXManager.h includes it within
// the class.
        // Never below 0.01: a radius not above that is 0.01.
        void SetCollisionRadius(float radius) { collisionRadius = radius > 0.01f ? radius : 0.01f; }
        float GetCollisionRadius() const { return collisionRadius; }
        float collisionRadius = 0.01f;
        // The bytes the collision radius adds to every object, aligned (its blocks grow by as much).
        static constexpr size_t kEditionBytes = 8;
