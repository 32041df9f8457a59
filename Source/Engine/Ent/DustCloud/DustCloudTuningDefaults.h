// The dust-cloud tuning table's defaults as both editions' clouds take them before a tuning is
// read, but for the charge a cloud loses each tick, which each edition's table keeps under a name
// of its own (maxCharge / dissipationTime, 0.2 by default).
#pragma once

template <class Tweaks>
Tweaks DustCloudTuningDefaults()
{
    Tweaks t{};
    t.damageToChargeFactor = 1.0f;
    t.jumpRadiusMultiplier = 1.5f;
    t.maxCharge = 1.0f;
    t.chargedPercentage = 0.1f;
    t.progressLightningChargeDifference = 100.0f;
    for (int i = 0; i < 4; ++i)
        t.chargedColour[i] = t.chargedEmissiveColour[i] = t.sensorsOutlineColour[i] = 1.0f;
    t.chargedEmissiveFalloffTime = 1.0f;
    t.maxSpinSpeed = 0.1f;
    t.wobbleFrequency = 3.0f;
    t.wobbleAmplitude = 20.0f;
    t.timeBetweenLightningMin = t.timeBetweenLightningMax = 2.0f;
    t.timeBetweenChargedLightningMin = t.timeBetweenChargedLightningMax = 2.0f;
    t.radiusScale = 0.8f;
    return t;
}
