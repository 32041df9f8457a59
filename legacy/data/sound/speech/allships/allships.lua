-- The lines any ship of the fleet may speak.
priority = 60
