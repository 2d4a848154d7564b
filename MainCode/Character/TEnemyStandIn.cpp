#include "MainCode/Character/TEnemyStandIn.h"

namespace standin {

namespace {
TEnemyServices*& Current() {
    static TEnemyServices quiet;
    static TEnemyServices* current = &quiet;
    return current;
}
}  // namespace

TEnemyServices& EnemyServices() { return *Current(); }

void SetEnemyServices(TEnemyServices* services) {
    static TEnemyServices quiet;
    Current() = services ? services : &quiet;
}

}  // namespace standin
