/*
 * Passes a like request to the host activity through one shared, stateless instance.
 */
#include "online/FBManager.h"

#include "host/StaticMethods.h"

FBManager* FBManager::getInstance() {
    static FBManager manager;
    return &manager;
}

void FBManager::like() {
    host::StaticMethods::callVoid(host::kActivityClass, "fbLike", "()V");
}
