-- Claw: the leader behind, the wings curving forward around the target, the outer ships turned
-- a little inwards and banked into the curve.
formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ -1, 0, 0.5 }, { 0.2, 0, 1 }, { 0.1, 1, 0 })
formationSlot({ 1, 0, 0.5 }, { -0.2, 0, 1 }, { -0.1, 1, 0 })
formationSlot({ -1.8, 0, 1.4 }, { 0.4, 0, 1 }, { 0.2, 1, 0 })
formationSlot({ 1.8, 0, 1.4 }, { -0.4, 0, 1 }, { -0.2, 1, 0 })
formationSlot({ -2.3, 0, 2.6 }, { 0.6, 0, 1 }, { 0.3, 1, 0 })
formationSlot({ 2.3, 0, 2.6 }, { -0.6, 0, 1 }, { -0.3, 1, 0 })
