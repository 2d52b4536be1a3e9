/*
 * Pins down what Hook does when its subscribers change while it fires: one removed before its turn
 * is skipped, and one added during a firing already runs in it.
 */
#include "engine/base/Hook.h"

#include <gtest/gtest.h>

#include <string>

using engine::Hook;

TEST(Hook, RunsSubscribersInOrderAndSkipsOneUnsubscribedWhileItFires) {
    Hook hook;
    std::string calls;
    // Declared ahead because the second subscriber captures it by reference; it gets its value
    // before the first firing.
    Hook::Subscription third = 0;
    hook.subscribe([&] { calls += 'a'; });
    hook.subscribe([&] {
        calls += 'b';
        hook.unsubscribe(third); // later in this very firing
    });
    third = hook.subscribe([&] { calls += 'c'; });
    hook.subscribe([&] { calls += 'd'; });

    hook.fire();
    EXPECT_EQ(calls, "abd");
    EXPECT_EQ(hook.subscriberCount(), 3u);
    hook.fire();
    EXPECT_EQ(calls, "abdabd");
}

TEST(Hook, ASubscriberMayUnsubscribeItselfOrSubscribeAnotherWhileItFires) {
    Hook hook;
    int once = 0;
    int added = 0;
    Hook::Subscription self = 0;
    self = hook.subscribe([&] {
        ++once;
        hook.unsubscribe(self);
        hook.subscribe([&] { ++added; });
    });
    hook.fire();
    // The first firing already ran the added subscriber once; this one brings it to 2.
    hook.fire();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 2) << "the one added in the first firing runs from that firing on";
}
