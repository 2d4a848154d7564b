// Must not compile: the last copy of a counted pointer released where its class is only
// declared would free the object without running its destructor.
// error: a counted pointer is released where its type is incomplete
#include "pro_common/code/TCommon/TCountedPtr.h"

class OnlyDeclared;

void Replace(TCountedPtr<OnlyDeclared>& held, const TCountedPtr<OnlyDeclared>& other) { held = other; }
