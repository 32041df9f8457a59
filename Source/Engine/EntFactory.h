// The object factory. Stand-in of the visual companions the object base asks for; the factory
// issue completes it (creation of every kind, filing in the universe, substitutions).
#pragma once

class Ent;
class EntVis;
class SaveGameData;

class EntFactory {
public:
    static EntVis* createEntVis(Ent* ent);
    static EntVis* createEntVis(Ent* ent, SaveGameData* data);
};
