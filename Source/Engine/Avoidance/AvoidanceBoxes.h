// The fixed avoidance boxes of a game: axis-aligned boxes round the clusters of asteroids present
// when the game starts, which formations plan their routes round. Built once by the game start-up
// list's entry "Avoidance Boxes" (after the level's objects exist) and unchanged until the game
// ends. Game thread only.
#pragma once

#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"

class Asteroid;

class AvoidanceBoxes {
public:
    // The boxes of the current game; made empty when absent.
    static AvoidanceBoxes* instance();
    static void release();
    // The start-up entry: creates the boxes when absent and builds them from the asteroids.
    static bool startup();
    static bool shutdown();

    void AddAvoidanceBox(const Collision::OBB& box) { m_boxes.push_back(box); }
    const std::vector<Collision::OBB>& getBoxes() const { return m_boxes; }

private:
    std::vector<Collision::OBB> m_boxes;
};

// One box round each cluster of the awake asteroids.
void GenerateAsteroidAvoidance();
// The clusters, in the order of their first asteroid (by distance from the world origin); groups
// emptied by a merge stay in the list, empty.
void GenerateAsteroidGroups(std::vector<std::vector<Asteroid*>>& groups);
void GenerateAsteroidGroupOBB(std::vector<Asteroid*>& group);
