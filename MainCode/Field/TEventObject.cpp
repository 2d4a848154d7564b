/*
 * The player comes from the scene; a trigger without a scene sees none.
 */
#include "MainCode/Field/TEventObject.h"

#include "MainCode/Field/TFieldScene.h"

TPartyMember* TEventObject::Player() const { return GetScene() ? GetScene()->GetPlayer() : nullptr; }
