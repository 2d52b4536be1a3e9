/*
 * Turns each activity callback into one debug log line and uses none of the pointers it is given.
 * Most hooks share one helper that prints their name; OnActivityResult writes its own line because
 * it also logs the request and result numbers. No state is kept, so the hooks depend on no order
 * of calls.
 */
#include "gameservices/AndroidSupport.h"

#include "engine/base/Log.h"

namespace gpg {

namespace {

void hook(const char* name) {
    engine::Log::write(engine::LogLevel::DEBUG, "gpg", "%s: no game services here", name);
}

} // namespace

void AndroidSupport::OnActivityCreated(void*, void*, void*) {
    hook("OnActivityCreated");
}

void AndroidSupport::OnActivityDestroyed(void*, void*) {
    hook("OnActivityDestroyed");
}

void AndroidSupport::OnActivityPaused(void*, void*) {
    hook("OnActivityPaused");
}

void AndroidSupport::OnActivityResumed(void*, void*) {
    hook("OnActivityResumed");
}

void AndroidSupport::OnActivitySaveInstanceState(void*, void*, void*) {
    hook("OnActivitySaveInstanceState");
}

void AndroidSupport::OnActivityStarted(void*, void*) {
    hook("OnActivityStarted");
}

void AndroidSupport::OnActivityStopped(void*, void*) {
    hook("OnActivityStopped");
}

void AndroidSupport::OnActivityResult(void*, void*, int requestCode, int resultCode, void*) {
    engine::Log::write(engine::LogLevel::DEBUG, "gpg",
                       "OnActivityResult (request %d, result %d): no game services here",
                       requestCode, resultCode);
}

} // namespace gpg
