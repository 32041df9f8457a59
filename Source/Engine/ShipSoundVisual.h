// Where a ship's sounds find its visual, which each edition keeps in its own way
// (ShipSound.cpp): the render-model visual holding the emitters and the markers, or null.
#pragma once

class Ent;
class RenderModelVis;

RenderModelVis* SoundModelVis(const Ent* ent);
