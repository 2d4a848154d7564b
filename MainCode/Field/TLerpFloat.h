// A float moving linearly from a start to an end in a number of steps: every fade and slide
// of the game.
#pragma once

#include "MainCode/Field/TLerp.h"

class TLerpFloat : public TLerp<float> {};
