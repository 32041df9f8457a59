-- The icons of the three tactics, shown by the tactical overlay beside a selected squadron: a
-- texture below "data:" each (the pictures are made by tools/uiart).
icons = {
  Aggressive = { LODs = { 0, 'ui/TacticsIcons/aggressive.tga' } },
  Defensive = { LODs = { 0, 'ui/TacticsIcons/defensive.tga' } },
  Passive = { LODs = { 0, 'ui/TacticsIcons/passive.tga' } },
}
