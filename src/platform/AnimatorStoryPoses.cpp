#include "platform/AnimatorStoryPoses.h"

#include <array>

namespace kagura {

namespace {

using M = FigureMotion;

// Name, seconds of one play, looping, the state that follows a play, the motion.
struct Pose {
  const char* name;
  float length;
  bool loop;
  const char* next;
  FigureMotion motion;
};

constexpr std::array<Pose, 24> kPoses = {{
    // Standing and waiting.
    {"SaWait", 2.4f, true, "", M::Idle},
    {"MiWait", 2.4f, true, "", M::Idle},
    {"TalkIdle", 2.4f, true, "", M::Idle},
    {"MiStand", 2.4f, true, "", M::Idle},
    {"SaNiouDati", 2.f, true, "", M::Stance},
    // Moving.
    {"Walk", 0.8f, true, "", M::Run},
    {"Run", 0.5f, true, "", M::Run},
    {"TurnAround_Left", 0.5f, false, "MiStand", M::Retreat},
    // Talking.
    {"MiTalkTukkakari", 0.8f, false, "TalkIdle", M::Talk},
    {"TakeOut", 0.8f, false, "TalkIdle", M::Talk},
    {"EatDango", 1.2f, true, "", M::Talk},
    // Praying and sealing: held until told otherwise.
    {"Pray", 1.f, false, "", M::Stance},
    {"MiPray", 1.f, false, "", M::Stance},
    {"Huuin", 1.6f, true, "", M::Stance},
    // Blows of the scenes.
    {"SaIaiSlashEvent", 0.6f, false, "SaWait", M::Strike},
    {"SaATK", 0.6f, false, "Idle", M::Strike},
    {"Tatakituke2", 1.f, false, "Idle", M::Slam},
    {"Cry", 0.8f, true, "", M::Recoil},
    {"SwordRaise", 1.2f, false, "", M::Charged},
    {"SwordPutAway", 0.6f, false, "SaWait", M::Retreat},
    // Kneeling by the fallen.
    {"KneeSitSad", 3.f, true, "", M::Sit},
    {"KneeSitReturn", 3.f, true, "", M::Sit},
    {"KneeSitMasic", 3.f, true, "", M::Sit},
    {"KneeSitHug", 3.f, true, "", M::Sit},
}};

}  // namespace

void AddStoryPoses(AnimatorController& c) {
  for (const Pose& p : kPoses) c.AddState({p.name, p.length, p.loop, p.next, p.motion});
}

}  // namespace kagura
