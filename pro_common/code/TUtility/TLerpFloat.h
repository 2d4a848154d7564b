// A float moving linearly from a start to an end in a number of steps: the sound fades and
// every fade and slide of the game.
#pragma once

#include "pro_common/code/TUtility/TLerp.h"

class TLerpFloat : public TLerp<float> {};
