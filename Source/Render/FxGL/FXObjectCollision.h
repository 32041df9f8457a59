// What the edition's effect objects keep beyond the shared base, read inside FXManager::Object:
// nothing here. Not a header of its own: FXManager.h includes it within the class.
        // The bytes the edition adds to every object (its blocks grow by as much).
        static constexpr size_t kEditionBytes = 0;
