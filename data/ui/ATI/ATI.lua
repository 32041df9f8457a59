-- The tactical overlay: the templates drawn over squadrons (by their owner's relation to the local
-- player), resources, missiles, subsystems, ability range spheres and rally points, and the health
-- bar graphics they share. Positions and sizes are fractions of the window; 2D items of a health
-- template are drawn in the order of their names.

-- The health bar (slot 11) clipped at the health fraction, and its outline (slot 12).
healthBars = {
  { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } },
}
healthBarOutlines = {
  { LODs = { 0, 'ui/ATI/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 0, 0, 0, 1 } },
}

-- A bar below the reference rectangle: as wide as it within limits, a few pixels high.
function ATIBar(offset, visibility, visibility1)
  return { factorY = 1, plusY = offset, factorWidth = 1, minWidth = 0.04, maxWidth = 0.1,
           minHeight = 0.006, maxHeight = 0.006, visibility = visibility, visibility1 = visibility1 }
end

function ATIText(factorX, factorY, plusX, plusY, visibility, visibility1)
  return { factorX = factorX, factorY = factorY, plusX = plusX, plusY = plusY, minWidth = 0.05, minHeight = 0.02,
           visibility = visibility, visibility1 = visibility1 }
end

-- A squadron template in its relation's colours.
function ATISquadron(ok, hurt, dying, names)
  return {
    healthColourOK = ok, healthColourHurt = hurt, healthColourDying = dying,
    healthColourBGOK = { 0.05, 0.05, 0.05, 0.8 }, healthColourBGHurt = { 0.05, 0.05, 0.05, 0.8 },
    healthColourBGDying = { 0.05, 0.05, 0.05, 0.8 },
    tacticalIconColour = { 1, 1, 1, 1 }, tacticalIconColourFar = { 1, 1, 1, 0.5 },
    clampATIWidth = 0.2, clampATIHeight = 0.2,
    cloakColour = { 0.4, 0.6, 1, 1 }, defenseFieldColour = { 0.3, 0.9, 1, 1 }, EMPColour = { 0.6, 0.6, 1, 1 },
    customCommandColour = { 1, 0.6, 0.2, 1 }, EMPLevelIgnore = 200,
    gateCostFormatString = '$4814',
    -- The health bar: background, fill, outline (while the lead ship is near enough for bars).
    bar1Back = { placement2D = ATIBar(0.01, { 'AVF_CohesiveSquad', 'AVF_Selected' }, { 'AVF_CohesiveSquad', 'AVF_MouseOver' }),
                 colourParam = 18, mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 0, 0, 0, 1 } } },
    bar2Fill = { placement2D = ATIBar(0.01, { 'AVF_CohesiveSquad', 'AVF_Selected' }, { 'AVF_CohesiveSquad', 'AVF_MouseOver' }),
                 floatParam = 2, colourParam = 1, graphicParam = 11 },
    bar3Outline = { placement2D = ATIBar(0.01, { 'AVF_CohesiveSquad', 'AVF_Selected' }, { 'AVF_CohesiveSquad', 'AVF_MouseOver' }),
                    graphicParam = 12 },
    -- The auxiliary bar (abilities' energy, or the EMP shield) under the health bar.
    bar4AuxBack = { placement2D = ATIBar(0.018, { 'AVF_AuxiliaryPower', 'AVF_Selected' }, { 'AVF_EMPShield', 'AVF_Selected' }),
                    mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 0.05, 0.05, 0.05, 0.8 } } },
    bar5AuxFill = { placement2D = ATIBar(0.018, { 'AVF_AuxiliaryPower', 'AVF_Selected' }, { 'AVF_EMPShield', 'AVF_Selected' }),
                    floatParam = 22, colourParam = 23, graphicParam = 11 },
    -- Resources carried and capture progress.
    bar6Resources = { placement2D = ATIBar(0.026, { 'AVF_Resources', 'AVF_Selected' }),
                      floatParam = 3, mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 0.9, 0.8, 0.3, 1 } } },
    bar7Capture = { placement2D = ATIBar(0.034, { 'AVF_Capture' }),
                    floatParam = 10, mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 0.4, 0.9, 1 } } },
    -- Texts: the hot-key group, the owner's name, the type, the gate cost.
    groupNumber = { placement2D = ATIText(-1, -1, 0.0, -0.005, { 'AVF_GroupNumber' }), stringParam = 0,
                    text = { LODs = { 0, 'default' }, colour = { 1, 1, 1, 1 }, dropshadow = 1 } },
    playerName = { placement2D = ATIText(0, -1, 0, -0.025, { 'AVF_PlayerName' }), stringParam = 5, colourParam = 6,
                   text = { LODs = { 0, 'default' }, colour = { 1, 1, 1, 1 }, renderFlags = { 'justifyHorizCentre' }, dropshadow = 1 } },
    typeName = { placement2D = ATIText(0, -1, 0, -0.045, { 'AVF_PlayerName', 'AVF_MouseOver' }), stringParam = 7,
                 text = { LODs = { 0, 'default' }, colour = { 0.8, 0.8, 0.8, 1 }, renderFlags = { 'justifyHorizCentre' }, dropshadow = 1 } },
    gateCost = { placement2D = ATIText(0, 1, 0, 0.05, { 'AVF_GateCost' }), stringParam = 21,
                 text = { LODs = { 0, 'default' }, colour = { 1, 1, 0.6, 1 }, renderFlags = { 'justifyHorizCentre' } } },
    -- The command and tactics icons right of the rectangle, for selected squadrons.
    iconCommand = { placement2D = { factorX = 1, factorY = -1, plusX = 0.012, minWidth = 0.02, minHeight = 0.02,
                                    placementFlags = { 'orthogonal' }, factorWidth = 1, factorHeight = 1, maxWidth = 0.02,
                                    visibility = { 'AVF_CommandIcon', 'AVF_Selected' } }, graphicParam = 4 },
    iconTactics = { placement2D = { factorX = 1, factorY = -1, plusX = 0.012, plusY = 0.025, minWidth = 0.02, minHeight = 0.02,
                                    placementFlags = { 'orthogonal' }, factorWidth = 1, factorHeight = 1, maxWidth = 0.02,
                                    visibility = { 'AVF_TacticsIcon', 'AVF_Selected' } }, graphicParam = 9 },
    -- The distant-object icon, faded by distance.
    iconTactical = { placement2D = { minWidth = 0.02, minHeight = 0.02, maxWidth = 0.02, maxHeight = 0.02,
                                     visibility = { 'AVF_TacticalOverlay' } }, graphicParam = 17, colourParam = 16 },
  }
end

friendly = ATISquadron({ 0.2, 0.9, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
allied = ATISquadron({ 0.2, 0.6, 1, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
enemy = ATISquadron({ 0.95, 0.3, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })

-- Resources: their amount under the mouse or in the band box, the total of several.
resource = {
  RUFormatString = '$4810', totalRUFormatString = '$4811', unknownRUFormatString = '$4812',
  unknownTotalRUFormatString = '$4813',
  commandColourScalar = { 1, 1, 1, 0.6 },
  amount = { placement2D = ATIText(0, 1, 0, 0.02, { 'AVF_Resources', 'AVF_MouseOver' }, { 'AVF_Resources', 'AVF_Selecting' }),
             stringParam = 8, text = { LODs = { 0, 'default' }, colour = { 0.9, 0.9, 0.6, 1 }, renderFlags = { 'justifyHorizCentre' }, dropshadow = 1 } },
  total = { placement2D = ATIText(0, 1, 0, 0.045, { 'AVF_Resources', 'AVF_SquadLeader' }),
            stringParam = 19, text = { LODs = { 0, 'default' }, colour = { 1, 1, 0.7, 1 }, renderFlags = { 'justifyHorizCentre' }, dropshadow = 1 } },
  bracket = { placement2D = { factorWidth = 1, factorHeight = 1, minWidth = 0.01, minHeight = 0.01,
                              visibility = { 'AVF_Resources', 'AVF_MouseOver' }, visibility1 = { 'AVF_Resources', 'AVF_Selecting' } },
              colourParam = 20, mesh = { LODs = { 0, 'ui/ATI/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } } },
}

-- Missiles: a small frame in their relation's colour.
function ATIMissile(colour)
  return {
    marker = { placement2D = { minWidth = 0.008, minHeight = 0.008, maxWidth = 0.008, maxHeight = 0.008, visibility = { 'AVF_NearTOs' } },
               mesh = { LODs = { 0, 'ui/ATI/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = colour } },
  }
end
missilefriendly = ATIMissile({ 0.2, 0.9, 0.2, 1 })
missileallied = ATIMissile({ 0.2, 0.6, 1, 1 })
missileenemy = ATIMissile({ 0.95, 0.3, 0.2, 1 })

-- Subsystems: a short health bar under the module, selected or under the mouse; a frame while
-- picked by the band box.
function ATISubsystem(ok)
  return {
    healthColourOK = ok, healthColourHurt = { 0.95, 0.85, 0.1, 1 }, healthColourDying = { 0.95, 0.15, 0.1, 1 },
    healthColourBGOK = { 0.05, 0.05, 0.05, 0.8 }, healthColourBGHurt = { 0.05, 0.05, 0.05, 0.8 },
    healthColourBGDying = { 0.05, 0.05, 0.05, 0.8 },
    bar1Back = { placement2D = { factorY = 1, plusY = 0.006, factorWidth = 1, minWidth = 0.02, maxWidth = 0.05, minHeight = 0.004,
                                 maxHeight = 0.004, visibility = { 'AVF_Selected' }, visibility1 = { 'AVF_MouseOver' } },
                 colourParam = 18, mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 0, 0, 0, 1 } } },
    bar2Fill = { placement2D = { factorY = 1, plusY = 0.006, factorWidth = 1, minWidth = 0.02, maxWidth = 0.05, minHeight = 0.004,
                                 maxHeight = 0.004, visibility = { 'AVF_Selected' }, visibility1 = { 'AVF_MouseOver' } },
                 floatParam = 2, colourParam = 1,
                 mesh = { LODs = { 0, 'ui/ATI/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } } },
    frame = { placement2D = { factorWidth = 1, factorHeight = 1, minWidth = 0.01, minHeight = 0.01, visibility = { 'AVF_Selecting' } },
              mesh = { LODs = { 0, 'ui/ATI/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } } },
  }
end
subsystemFriendly = ATISubsystem({ 0.2, 0.9, 0.2, 1 })
subsystemAllied = ATISubsystem({ 0.2, 0.6, 1, 1 })
subsystemEnemy = ATISubsystem({ 0.95, 0.3, 0.2, 1 })

-- Ability range spheres: a ring of the range in the ability's colour while it is shown.
sphereRangeModifierAllied = {
  commandColourScalar = { 1, 1, 1, 0.5 },
  ring = { placement3D = { visibility = { 'AVF_TO_SphereModifier' } }, colourParam = 20,
           mesh = { LODs = { 0, 'ui/SensorsManager/horizon.pmx' }, colour = { 1, 1, 1, 1 } } },
}

-- A carrier's rally point: a small ring wherever it is drawn.
rallyPoint = {
  ring = { placement3D = { scale = { 40, 40, 40 }, visibility = { } },
           mesh = { LODs = { 0, 'ui/SensorsManager/horizon.pmx' }, colour = { 0.6, 1, 0.6, 1 } } },
}
