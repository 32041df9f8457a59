// The legacy weapon types: one record per weapon name, kept from first use to the program's end
// (the static data's close clears them), so that a weapon type read in one game serves the next.
//
// So far a record holds its name only: the weapon definition keys, results and the weapons they
// make come with the legacy weapons. Game thread only.
#pragma once

#include <string>

// stand-in: qv_weapons_prevel
class WeaponStatic {
public:
    explicit WeaponStatic(const std::string& name) : m_name(name) {}
    WeaponStatic(const WeaponStatic&) = delete;
    WeaponStatic& operator=(const WeaponStatic&) = delete;

    // The registered record of the name, or a new one registered under it.
    static WeaponStatic* Create(const std::string& name);
    // The registered record of the name, or null.
    static WeaponStatic* Find(const std::string& name);
    // Deletes every weapon record.
    static void Clear();

    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
};
