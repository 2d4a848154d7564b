// An int swinging between two ends, a given number of times or without end: the sideways
// wobble of the cursors of lists and questions.
#pragma once

#include "pro_common/code/TUtility/TLerp.h"

class TIntCycle : public TCycle<int> {};
