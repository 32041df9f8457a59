-- The sky's switches, sun, post-processing values, passes and animation.
draw_pre = 1
draw_post = 1
env = { refl_scale = 1, back_exps = { 1, 1, 1, 1 }, ship_exps = { 1, 1, 1, 1 } }
sun = { position = { 0.7572, -0.0100, -0.6531 }, rayBoost = 1.2, rayDensity = 0.5,
        rayExposure = 0.8, rayFalloff = 0.3 }
post_offset = { global_scale = { 0, 0, 0 }, delta_scale = { 0.05, 0.05, 0.05 },
                delta_radius = 40, delta_curve = 1 }
bloom = {
    lumiMin = { 0.6, 0.6, 0.6 }, inMin = { 1, 1, 1 }, outMin = { 0.4, 0.4, 0.4 },
    lumiMax = { 0.4, 0.4, 0.4 }, inMax = { 1, 1, 1 }, outMax = { 0.8, 0.8, 0.8, 0 },
    nodes = { { direction = { 0.7572, -0.0100, -0.6531 }, faceIn = 0.5, faceOut = 1, bloomIn = 0, bloomOut = 1 } },
}
anims = { { Anim_Name = "Drift", Anim_Rate = 1, Anim_Loops = -1 } }
