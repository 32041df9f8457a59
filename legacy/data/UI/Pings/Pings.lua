-- The sensor pings' looks. Each template holds its pulse (a growth from minGrowSize to maxGrowSize
-- over growTime seconds, then a pause of pauseTime), its life (0: until removed), its foot colours
-- and click priorities, and its overlay items: a flat mark over the ping's radius (colour slot 3
-- is the foot colour the ping hands over), a bar over it while hovered, and in the sensors view the
-- pulse ring while the ping grows. A ping sounds where it is: emitterSfxPatch is its looping sound.
PingManagerUpdateRate = 2

templates = {
    anomaly = {
        minGrowSize = 0, maxGrowSize = 2000, minWorldSize = 600, growTime = 2, pauseTime = 1, lifespan = 30,
        emitterSfxPatch = "data:sound/sfx/ui/pings/anomaly",
        footColour = {0.25, 0.75, 1.0, 0.55}, mouseOverFootColour = {0.9, 0.95, 1.0, 0.8},
        metaSelPriority = 0, metaSelPrioritySM = 0,
        mark = { colourParam = 3, placement2D = { visibility = {"PVF_RadiusSize"}, factorWidth = 1, factorHeight = 1 },
                 mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = {1, 1, 1, 1} } },
        hover = { mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = {1.0, 1.0, 1.0, 0.6} },
                  placement2D = { visibility = {"PVF_RadiusSize", "PVF_MouseOver"}, factorX = -0.1, factorY = 1.05,
                                  factorWidth = 1.2, factorHeight = 0.15 } },
        pulse = { mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = {0.25, 0.75, 1.0, 1.0} }, placement3D = { visibility = {"PVF_Pinging", "PVF_SensorsManager"} } },
    },
    battle = {
        minGrowSize = 0, maxGrowSize = 1500, minWorldSize = 400, growTime = 1, pauseTime = 1, lifespan = 20,
        emitterSfxPatch = "data:sound/sfx/ui/pings/battle",
        footColour = {1.0, 0.3, 0.2, 0.55}, mouseOverFootColour = {1.0, 0.8, 0.7, 0.8},
        metaSelPriority = 5, metaSelPrioritySM = 5,
        mark = { colourParam = 3, placement2D = { visibility = {"PVF_RadiusSize"}, factorWidth = 1, factorHeight = 1 },
                 mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = {1, 1, 1, 1} } },
        hover = { mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = {1.0, 1.0, 1.0, 0.6} },
                  placement2D = { visibility = {"PVF_RadiusSize", "PVF_MouseOver"}, factorX = -0.1, factorY = 1.05,
                                  factorWidth = 1.2, factorHeight = 0.15 } },
        pulse = { mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = {1.0, 0.4, 0.2, 1.0} }, placement3D = { visibility = {"PVF_Pinging", "PVF_SensorsManager"} } },
    },
    hyperspaceOut = {
        minGrowSize = 0, maxGrowSize = 1800, minWorldSize = 500, growTime = 1.5, pauseTime = 0.5, lifespan = 10,
        emitterSfxPatch = "data:sound/sfx/ui/pings/hyperspaceout",
        footColour = {0.6, 1.0, 0.4, 0.55}, mouseOverFootColour = {0.9, 1.0, 0.8, 0.8},
        metaSelPriority = 8, metaSelPrioritySM = 8,
        mark = { colourParam = 3, placement2D = { visibility = {"PVF_RadiusSize"}, factorWidth = 1, factorHeight = 1 },
                 mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = {1, 1, 1, 1} } },
        pulse = { mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = {0.6, 1.0, 0.4, 1.0} }, placement3D = { visibility = {"PVF_Pinging", "PVF_SensorsManager"} } },
    },
}
