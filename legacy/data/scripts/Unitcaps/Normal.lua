-- The unit caps of a normal game, counted in squadrons. UC_Family and UC_ShipType cap a family or
-- a ship type for every race; the overrides change one race's cap afterwards (the first race of
-- race.lua takes none). A family given no cap allows no squadron of it at all; a ship type given
-- none is limited only by its family.
UC_Family("Fighter", 14)
UC_Family("Corvette", 10)
UC_Family("Frigate", 8)
UC_Family("Capital", 3)
UC_Family("Utility", 10)

UC_ShipType("Interceptor", 8)
UC_ShipType("Bomber", 6)
UC_ShipType("Gunship", 6)
UC_ShipType("Assault", 6)
UC_ShipType("Destroyer", 2)
UC_ShipType("Carrier", 2)
UC_ShipType("Mothership", 1)
UC_ShipType("Collector", 6)
UC_ShipType("Refinery", 2)

-- The Vannar field larger wings of lighter ships.
UC_FamilyOverride("Vannar", "Fighter", 16)
UC_ShipTypeOverride("Vannar", "Interceptor", 10)
