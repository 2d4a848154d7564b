// An int swinging between two ends, a given number of times or without end: the sideways
// wobble of the cursors of lists and questions.
#pragma once

#include "MainCode/Field/TLerp.h"

class TIntCycle : public TCycle<int> {};
