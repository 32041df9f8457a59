-- The object overlay: the squadron, resource, missile, subsystem and range-sphere templates. Each
-- item is a bar mesh placed over the object's screen rectangle and coloured from a parameter slot:
-- 1 the health colour, 18 the health bar's colour, 23 the auxiliary bar's; the range spheres draw
-- a ring. The health bars' fill (cut at the health fraction of slot 2) and outline are the graphics
-- slots 11 and 12 hand to the templates.

healthBars = {
    { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } },
}
healthBarOutlines = {
    { LODs = { 0, "UI/ATI/barframe.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } },
}

barBack = { 0, 0, 0, 0.75 }

function LegacySquadron(ok, hurt, dying)
    return {
        healthColourOK = ok, healthColourBGOK = barBack,
        healthColourHurt = hurt, healthColourBGHurt = barBack,
        healthColourDying = dying, healthColourBGDying = barBack,
        tacticalIconColour = { 1, 1, 1, 1 }, tacticalIconColourFar = { 0.8, 0.8, 0.8, 0.6 },
        clampATIWidth = 0.2, clampATIHeight = 0.2,
        cloakColour = { 0.5, 0.5, 1, 1 }, defenseFieldColour = { 0.25, 1, 1, 1 },
        EMPColour = { 0.7, 0.7, 1, 1 }, EMPLevelIgnore = 150,
        healthBack = {
            colourParam = 18, mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } },
            placement2D = { factorY = 1, plusY = 0.004, factorWidth = 1, factorHeight = 0, plusHeight = 0.006,
                            visibility = { "AVF_Visible" } },
        },
        healthFill = {
            colourParam = 1, floatParam = 2, graphicParam = 11,
            placement2D = { factorY = 1, plusY = 0.004, factorWidth = 1, factorHeight = 0, plusHeight = 0.004,
                            visibility = { "AVF_Visible" } },
        },
        healthFrame = {
            graphicParam = 12,
            placement2D = { factorY = 1, plusY = 0.004, factorWidth = 1, factorHeight = 0, plusHeight = 0.006,
                            visibility = { "AVF_Visible" } },
        },
    }
end

friendly = LegacySquadron({ 0.2, 0.9, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
allied = LegacySquadron({ 0.2, 0.6, 1, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
enemy = LegacySquadron({ 0.95, 0.3, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })

resource = {
    commandColourScalar = { 1, 1, 1, 0.6 },
    clampATIWidth = 0.2, clampATIHeight = 0.2,
    amountBar = {
        colourParam = 20, mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } },
        placement2D = { factorY = 1, plusY = 0.004, factorWidth = 1, factorHeight = 0, plusHeight = 0.004,
                        visibility = { "AVF_Resources", "AVF_Selected" } },
    },
}

missilefriendly = LegacySquadron({ 0.2, 0.9, 0.2, 1 }, { 0.2, 0.9, 0.2, 1 }, { 0.2, 0.9, 0.2, 1 })
missileallied = LegacySquadron({ 0.2, 0.6, 1, 1 }, { 0.2, 0.6, 1, 1 }, { 0.2, 0.6, 1, 1 })
missileenemy = LegacySquadron({ 0.95, 0.3, 0.2, 1 }, { 0.95, 0.3, 0.2, 1 }, { 0.95, 0.3, 0.2, 1 })

subsystemFriendly = LegacySquadron({ 0.2, 0.9, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
subsystemAllied = LegacySquadron({ 0.2, 0.6, 1, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })
subsystemEnemy = LegacySquadron({ 0.95, 0.3, 0.2, 1 }, { 0.95, 0.85, 0.1, 1 }, { 0.95, 0.15, 0.1, 1 })

sphereRangeModifierAllied = {
    commandColourScalar = { 1, 1, 1, 0.5 },
    ring = { colourParam = 20, mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = { 1, 1, 1, 1 } }, placement3D = { scale = { 1, 1, 1 }, visibility = { "AVF_SphereModifiers" } } },
}
