// Name-hash identifiers of ship types and research items. Stand-in of the clearing a game does
// at its start; the application issue completes it.
#pragma once

class Qv2Identify {
public:
    // Forgets the identifiers of the previous game.
    static void Clear();
};
