-- A dust cloud of the demo level (model: tools/demodata.sh): a soft billboard that ships inside
-- hide in and weapons fired into charge.
d = StartDustCloudConfig()
d.resourceValue = 500
d.CollisionFamily = "Resource"
d.meshRenderLimit = 40000
d.dotRenderLimit = 60000
LoadModel(d)
