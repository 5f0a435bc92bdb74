// engine/anim/AnimationClip.h
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// One key of a position curve; `time` is in seconds from the clip's start.
struct PositionKey {
    float time = 0;
    Vector3 value;

    void Reflect(FieldVisitor& v) {
        v("time", time);
        v("value", value);
    }
};

// One key of a rotation curve; the value reads as Euler degrees [x, y, z] or [x, y, z, w].
struct RotationKey {
    float time = 0;
    Quaternion value = Quaternion::identity;

    void Reflect(FieldVisitor& v) {
        v("time", time);
        v("value", value);
    }
};

// Local position and rotation keys of one transform below the animated object, named
// by its path of child names ("Arm", "Body/Arm"; empty = the animated object itself).
// Values between keys are interpolated linearly (slerp for rotations); before the first
// and after the last key the end values hold.
struct TransformCurve {
    std::string path;
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;

    void Reflect(FieldVisitor& v) {
        v("path", path);
        v("position", position);
        v("rotation", rotation);
    }

    Vector3 SamplePosition(float seconds) const;
    Quaternion SampleRotation(float seconds) const;
};

// A call made when playback passes a point of the clip: the named method is looked up
// among the reflected methods of every component of the animated object. A method taking
// an int, a float or a string gets the matching parameter; one taking a bool gets
// intParameter != 0.
struct AnimationEvent {
    float time = 0; // normalized, 0 = start of the clip, 1 = its end
    std::string function;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;

    void Reflect(FieldVisitor& v) {
        v("time", time);
        v("function", function);
        v("intParameter", intParameter);
        v("floatParameter", floatParameter);
        v("stringParameter", stringParameter);
    }

    // Calls the method on every component of the object that has it; warns when none has.
    void Send(GameObject& object) const;
};

// What a state plays. A state without curves still has a length, so exit times and
// events work on it.
struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("curves", curves);
        v("events", events);
    }

    // Seconds into the clip at which a state that has played `seconds` samples it:
    // wrapped for a looping clip, held at the end for one that is not.
    float LocalTime(double seconds) const;
};

} // namespace engine
