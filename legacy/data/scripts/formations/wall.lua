-- Wall: side by side abreast of the leader, alternately right and left, a second rank above
-- once the first holds five.
formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ 2, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ -2, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ 0, 1, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ 1, 1, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ -1, 1, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ 2, 1, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
formationSlot({ -2, 1, 0 }, { 0, 0, 1 }, { 0, 1, 0 })
