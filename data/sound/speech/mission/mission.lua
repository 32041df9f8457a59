-- The demo mission's speech lines, spoken one at a time.
priority = 70
