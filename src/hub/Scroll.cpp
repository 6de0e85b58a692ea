#include "hub/Scroll.h"

// The list builders come with the hub's screens; the fields need no code yet.
