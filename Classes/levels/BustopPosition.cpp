/*
 * Holds the out-of-line definition of the position record's virtual destructor.
 */
#include "levels/BustopPosition.h"

BustopPosition::~BustopPosition() = default;
