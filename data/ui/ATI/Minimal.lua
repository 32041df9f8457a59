-- The minimal overlay skin: each squadron's health bar, nothing else.
healthBars = {
  { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } },
}

function ATIMinimal(ok)
  return {
    healthColourOK = ok, healthColourHurt = { 0.95, 0.85, 0.1, 1 }, healthColourDying = { 0.95, 0.15, 0.1, 1 },
    bar = { placement2D = { factorY = 1, plusY = 0.01, factorWidth = 1, minWidth = 0.04, maxWidth = 0.1, minHeight = 0.004,
                            maxHeight = 0.004, visibility = { 'AVF_CohesiveSquad' } },
            floatParam = 2, colourParam = 1, graphicParam = 11 },
  }
end
friendly = ATIMinimal({ 0.2, 0.9, 0.2, 1 })
allied = ATIMinimal({ 0.2, 0.6, 1, 1 })
enemy = ATIMinimal({ 0.95, 0.3, 0.2, 1 })
