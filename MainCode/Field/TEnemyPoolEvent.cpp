/*
 * The pool is fixed at construction; a null scene leaves pool_ null, so nothing fires.
 */
#include "MainCode/Field/TEnemyPoolEvent.h"

#include "MainCode/Field/TFieldScene.h"

TEnemyPoolEvent::TEnemyPoolEvent(TFieldScene* scene, const std::string& scriptEntry)
    : TFieldObject(scene), scriptEntry_(scriptEntry), pool_(scene ? scene->GetEnemyPool() : nullptr) {}
