#pragma once
// The poses the story scenes ask of the heroes, the villagers and the youkai
// props: each a named state shown through one of the figure motions.
#include "platform/Animator.h"

namespace kagura {

// Adds the story's states to a controller (the figure controller holds them, so
// every copy of it does too).
void AddStoryPoses(AnimatorController& c);

}  // namespace kagura
