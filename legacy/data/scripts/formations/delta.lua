-- Delta: the leader in front, each wing stepping one spacing out and one back, nine places; the
-- shape every formation a squadron splits off flies.
-- formationSlot(position, forward, up): position in formation spacings along x (right), y (up)
-- and z (forward); the ship's forward and up there.
formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
for step = 1, 4 do
    formationSlot({ -step, 0, -step }, { 0, 0, 1 }, { 0, 1, 0 })
    formationSlot({ step, 0, -step }, { 0, 0, 1 }, { 0, 1, 0 })
end
