-- Navigation lights: the sprite every near light is drawn with (a soft white disc the light's
-- colour tints), under the data folder; the size of far lights drawn as points; the on-screen size
-- in pixels above which a light is drawn as a sprite.
lightTextureName = "effect/navlights/light.tga"
lightPointSize = 2
lightNormalSnapSize = 2
lightUFOSnapSize = 1
