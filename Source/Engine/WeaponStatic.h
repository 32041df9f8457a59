// The weapon type records. Stand-in: clearing them is reported; the weapons issue adds the records.
#pragma once

class WeaponStatic {
public:
    // Deletes every weapon record.
    static void Clear();
};
