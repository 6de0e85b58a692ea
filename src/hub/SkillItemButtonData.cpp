#include "hub/SkillItemButtonData.h"

// The entry's display and touch handling come with the shop; the fields need no code yet.
