// What the edition's effect objects keep beyond the shared base, read inside FXManager::Object:
// nothing here. Not a header of its own: FXManager.h includes it within the class.
