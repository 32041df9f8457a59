-- Navigation lights: the sprite every light is drawn with (a soft white disc; the light's colour
-- tints it), under the data folder.
lightTextureName = "effect/navlights/light.tga"
lightPointSize = 1
lightNormalSnapSize = 2
lightUFOSnapSize = 1
