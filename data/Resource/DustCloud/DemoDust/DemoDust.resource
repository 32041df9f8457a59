-- A dust cloud of the demo level (model: tools/demodata.sh): a soft billboard that ships inside
-- hide in and weapons fired into charge.
d = StartDustCloudConfig()
d.resourceValue = 500
-- The cloud's reach in the sensors view (its radius in the level).
d.blobRadius = 500
d.CollisionFamily = "Resource"
d.meshRenderLimit = 40000
d.dotRenderLimit = 60000
LoadModel(d)
