-- The lines every ship may speak.
priority = 60
