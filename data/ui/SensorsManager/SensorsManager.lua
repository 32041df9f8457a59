-- The demo's sensors view: the built-in zoom (0.33 s out to 60000) and dot colours, and the world
-- plane: a faint sheet over the universe's bounds, fading out towards its edges (its texture),
-- with a grid on it, and the horizon ring around the camera's target. The sheet hides while a
-- flashing plane is in its off phase.
smTwkZoomTime = 0.33
smTwkZoomOutDistance = 60000
smTwkMinZoomOutDistance = 25000
smTwkMaxZoomOutDistance = 100000
worldPlaneColour = { 0.64, 0.46, 0, 0.12 }
worldLineColour = { 0.64, 0.46, 0, 0.5 }
worldGraphics = {
  sheet = { placement3D = { visibility = {}, invisibility = { 'SVF_FlashOff' } },
            scaleParam = 1, colourParam = 4,
            mesh = { LODs = { 0, 'ui/SensorsManager/worldplane.pmx' }, texture = 'ui/SensorsManager/worldplane.tga' } },
  grid = { placement3D = { visibility = {} },
           scaleParam = 1, colourParam = 5, mesh = { LODs = { 0, 'ui/SensorsManager/worldgrid.pmx' } } },
  horizon = { placement3D = { visibility = {} },
              positionParam = 3, scaleParam = 2, colourParam = 5, mesh = { LODs = { 0, 'ui/SensorsManager/horizon.pmx' } } },
}
