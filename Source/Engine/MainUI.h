// The facade of the in-game controls. Stand-in of what the simulation's services read; the
// in-game interface issue completes it.
#pragma once

class Player;
class SensorsManager;

class MainUI {
public:
    static MainUI* i();
    void attachCurrentPlayer(Player* player) { m_player = player; }
    Player* getCurrentPlayer() const { return m_player; }
    bool isSensorsManagerEnabled() const;

private:
    Player* m_player = nullptr;
};
