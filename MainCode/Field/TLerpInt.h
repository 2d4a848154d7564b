// An int moving linearly from a start to an end in a number of steps: the slides of windows
// and rows, in integer arithmetic.
#pragma once

#include "pro_common/code/TUtility/TLerp.h"

class TLerpInt : public TLerp<int> {};
