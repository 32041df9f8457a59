-- The hyperspace window drawn round a jumping ship: its size across the ship's box, how far it
-- reaches ahead along the ship, and the depth of the cut that hides the part of the ship not yet
-- through.
effectSize = 1.5
effectLead = 1.7
clipSize = 1.25
