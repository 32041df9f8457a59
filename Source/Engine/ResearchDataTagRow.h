// A research item's saved row of this edition's own, after its upgrade value: the tag set a ship
// must hold.
// No include guard: read once, inside the row table it belongs to.
    SaveRow::Plain("m_requireTag", QV_SAVE_OFFSET(ResearchData, m_requireTag), 4, 1, SDF_Determ),
