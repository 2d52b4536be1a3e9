/*
 * Forwards the duration to the host activity as the single int argument of a void method.
 */
#include "app/Vibrator.h"

#include "host/StaticMethods.h"

void Vibrator::Vibrate(int milliseconds) {
    host::StaticMethods::callVoid(host::kActivityClass, "vibrate", "(I)V",
                                  {engine::Value(milliseconds)});
}
