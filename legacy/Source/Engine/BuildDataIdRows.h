// A build item's saved rows of this edition's own, after its families: the unit-caps family and
// ship type and the type id.
// No include guard: read once, inside the row table it belongs to.
    SaveRow::Plain("m_ucFamilyIndex", QV_SAVE_OFFSET(BuildData, m_ucFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ucShipTypeIndex", QV_SAVE_OFFSET(BuildData, m_ucShipTypeIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_typeid", QV_SAVE_OFFSET(BuildData, m_typeid), 4, 1, SDF_Determ),
