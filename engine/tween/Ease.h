// engine/tween/Ease.h
#pragma once

namespace engine {

// Shapes of a tween's progress. In* start slow, Out* end slow, InOut* both. Back overshoots
// (by the usual 1.70158) before settling. Unset reads as OutQuad, the default of every new
// tween (TweenSettings::defaultEase can change that per world).
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 exactly for every ease.
float Evaluate(Ease ease, float t);

} // namespace engine
