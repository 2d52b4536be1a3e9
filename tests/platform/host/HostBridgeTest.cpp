/*
 * Exercises HostBridge, the JSON message channel between the game and its host, in both
 * directions. Going out, the tests install a recording transport, call send and compare the exact
 * text it was given. Coming in, they register handlers, pass JSON to receive and step frames until
 * delivery, because a handler runs on a later frame and not inside receive. The fixture supplies a
 * running scene whose children act as handler owners, and a list that listen's handlers fill.
 * Transport and handlers are set through static calls, so teardown has to clear them. The parse
 * tests need no scene and run without the fixture.
 */
#include "host/HostBridge.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <string>
#include <thread>
#include <vector>

using namespace engine;
using host::HostBridge;

namespace {

// Keeps every text in the order sent. The bridge gets only a pointer to it, so the test owns the
// transport.
class RecordingTransport : public host::MessageTransport {
public:
    void sendToHost(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

// A screen-like owner: removes its group when destroyed, as the game's screens do.
class GroupOwner : public Node {
public:
    explicit GroupOwner(std::string group) : group_(std::move(group)) {}
    // This body runs before Node's own destructor, so the group goes while the node part of the
    // object still exists.
    ~GroupOwner() override { HostBridge::removeGroup(group_); }

private:
    std::string group_;
};

// One delivery as listen's handler saw it. The params are copied, since the handler is only lent a
// reference.
struct Received {
    std::string group;
    ValueMap params;
};

class HostBridgeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        // Gives the director a frame to bring the scene in before a test adds owners to it.
        stepFrames(1);
    }
    void TearDown() override {
        // Transports are locals of the tests, so the bridge must not keep the pointer into the
        // next test.
        HostBridge::setTransport(nullptr);
        // Handlers capture the fixture or a test's locals by pointer or reference, so none may
        // stay registered. A test that uses a new group name must add it to this list.
        for (const char* group : {"menu", "map", "points1", "points2"}) {
            HostBridge::removeGroup(group);
        }
        HeadlessTest::TearDown();
    }

    // A node in the running scene.
    Node* addOwner() {
        // The returned pointer is borrowed: after addChild the scene holds the node. A test that
        // takes the node out of the scene and still needs it must retain it first.
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }
    // Registers a handler that appends to received_, so the entries stand in the order of the
    // calls. The group is captured by value, which lets a test tell which of several groups under
    // one name was served.
    void listen(const std::string& group, const std::string& name, Node* owner) {
        HostBridge::addHandler(group, name, owner, [this, group](const ValueMap& params) {
            received_.push_back({group, params});
        });
    }
    // The message hops to the main thread at a timer pass, then runs at the owner's next action
    // step: two frames are always enough.
    void settle() { stepFrames(2); }

    Scene* scene_ = nullptr;
    std::vector<Received> received_;
};

} // namespace

// --- game to host ----------------------------------------------------------------------------

TEST_F(HostBridgeTest, SendWritesOneJsonTextWithParamsInTheOrderGiven) {
    struct Case {
        std::string name;
        HostBridge::Params params;
        std::string json;
    };
    const Case cases[] = {
        {"fetchUserAgent",
         {},
         R"({"calling_method_name":"fetchUserAgent","calling_method_params":{}})"},
        {"showInterstitial",
         {{"for_coins", "true"}},
         R"({"calling_method_name":"showInterstitial","calling_method_params":{"for_coins":"true"}})"},
        {"m",
         {{"b", "2"}, {"a", "1"}},
         R"({"calling_method_name":"m","calling_method_params":{"b":"2","a":"1"}})"},
        {"showMessage",
         {{"message", "say \"hi\" \\ now"}},
         R"({"calling_method_name":"showMessage","calling_method_params":{"message":"say \"hi\" \\ now"}})"},
        {"showMessage",
         {{"message", std::string("a\nb\tc\x01\x1f") + '\0' + "d/"}},
         R"({"calling_method_name":"showMessage","calling_method_params":{"message":"a\nb\tc\u0001\u001f\u0000d/"}})"},
        {"showMessage",
         {{"clé", "Ìbàdàn 日本 🚕"}},
         R"({"calling_method_name":"showMessage","calling_method_params":{"clé":"Ìbàdàn 日本 🚕"}})"},
        {"q\"\\", {}, R"({"calling_method_name":"q\"\\","calling_method_params":{}})"},
    };
    RecordingTransport transport;
    HostBridge::setTransport(&transport);
    for (const Case& c : cases) {
        transport.sent.clear();
        HostBridge::send(c.name, c.params);
        // Must be fatal, as the next line indexes the first entry.
        ASSERT_EQ(transport.sent.size(), 1u) << c.name;
        EXPECT_EQ(transport.sent[0], c.json);

        // What the game writes, the bridge reads back the same.
        std::string name, problem;
        ValueMap params;
        ASSERT_TRUE(HostBridge::parse(transport.sent[0], name, params, problem)) << problem;
        EXPECT_EQ(name, c.name);
        // This looks params up by key, so their order is checked only by the text comparison
        // above.
        for (const auto& [key, value] : c.params) {
            EXPECT_EQ(params[key], Value(value)) << key;
        }
    }
}

// Three sends under two names give two lines: the repeated vibrateLater adds none.
TEST_F(HostBridgeTest, SendWithoutTransportLogsOncePerNameAndSendsNothing) {
    HostBridge::send("vibrateLater");
    HostBridge::send("vibrateLater");
    HostBridge::send("fetchUserAgent");
    EXPECT_EQ(countLogged("no host transport"), 2);
    EXPECT_EQ(countLogged("vibrateLater"), 1);

    RecordingTransport transport;
    HostBridge::setTransport(&transport);
    HostBridge::send("fetchUserAgent");
    // A count of 1 also shows that the three sends made without a transport were not stored and
    // sent later.
    EXPECT_EQ(transport.sent.size(), 1u);

    // A transport going away reports its gaps afresh.
    HostBridge::setTransport(nullptr);
    // Without this, the fetchUserAgent line logged at the start of the test would be counted as
    // well.
    clearLog();
    HostBridge::send("fetchUserAgent");
    EXPECT_EQ(countLogged("no host transport: message fetchUserAgent"), 1);
}

TEST_F(HostBridgeTest, SendDropsAMessageThatIsNotUtf8WithOneLine) {
    RecordingTransport transport;
    HostBridge::setTransport(&transport);
    // The three sends put the bad bytes in a value, in the name and in a key. 0xff never occurs in
    // UTF-8, 0xc3 opens a two-byte sequence that is cut short here, and ed a0 80 would encode the
    // surrogate U+D800, which UTF-8 forbids.
    HostBridge::send("showMessage", {{"message", "bad \xff byte"}});
    HostBridge::send("bad\xc3", {});
    HostBridge::send("showMessage", {{"\xed\xa0\x80", "lone surrogate key"}});
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_EQ(countLogged("not UTF-8"), 3);
}

// --- host to game: parsing -------------------------------------------------------------------

TEST(HostBridgeParse, TurnsParamsIntoValuesOfTheirOwnTypes) {
    std::string name, problem;
    ValueMap params;
    // The params stand before the name and an unknown member follows, so neither member order nor
    // extras may matter. Of two members with the same key, the first wins.
    ASSERT_TRUE(HostBridge::parse(
        R"({"calling_method_params": {"s": "x", "i": -3, "big": 3000000000, "d": 0.5,
            "t": true, "f": false, "n": null, "list": [1, "two"], "map": {"k": "v"},
            "dup": "first", "dup": "second", "nul": "a\u0000b"},
            "calling_method_name": "getPlayGameUserInfo", "extra": [1]})",
        name, params, problem))
        << problem;
    EXPECT_EQ(name, "getPlayGameUserInfo");
    EXPECT_EQ(params["s"], Value("x"));
    EXPECT_EQ(params["i"], Value(-3));
    // The largest 32-bit int is 2147483647.
    EXPECT_EQ(params["big"], Value(3000000000.0)) << "too big for an int: kept as a double";
    EXPECT_EQ(params["d"], Value(0.5));
    EXPECT_EQ(params["t"], Value(true));
    EXPECT_EQ(params["f"], Value(false));
    // Lookup with at needs the key to be present, so this tells a null that was kept from a param
    // that was dropped.
    EXPECT_TRUE(params.at("n").isNull());
    EXPECT_EQ(params["list"], Value(ValueVector{Value(1), Value("two")}));
    EXPECT_EQ(params["map"], Value(ValueMap{{"k", Value("v")}}));
    EXPECT_EQ(params["dup"], Value("first"));
    // The length is passed because the constructor without it would stop at the NUL and compare
    // with "a".
    EXPECT_EQ(params["nul"], Value(std::string("a\0b", 3)));
}

TEST(HostBridgeParse, AbsentParamsAreEmpty) {
    std::string name, problem;
    // The leftover entry shows that parse empties the caller's map even when the text carries no
    // params.
    ValueMap params{{"stale", Value(1)}};
    ASSERT_TRUE(
        HostBridge::parse(R"({"calling_method_name":"registerDevice"})", name, params, problem));
    EXPECT_EQ(name, "registerDevice");
    EXPECT_TRUE(params.empty());
}

// --- host to game: routing and delivery ------------------------------------------------------

TEST_F(HostBridgeTest, RoutesByNameToTheOwnersHandlerOnALaterFrame) {
    listen("menu", "setUserAgent", addOwner());
    listen("points1", "awardPointsForAdView", addOwner());

    HostBridge::receive(
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":"UA/1"}})");
    // Even a call from the main thread does not run the handler directly.
    EXPECT_TRUE(received_.empty()) << "delivery waits for the owner's action step";
    settle();
    // One entry also means that the points1 handler, registered under another name, was not
    // called.
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].group, "menu");
    EXPECT_EQ(received_[0].params.at("user-agent"), Value("UA/1"));

    // More frames must not run the same delivery again.
    settle();
    EXPECT_EQ(received_.size(), 1u) << "delivered once";
}

TEST_F(HostBridgeTest, AMessageWithNoHandlerIsDropped) {
    listen("menu", "setUserAgent", addOwner());
    HostBridge::receive(R"({"calling_method_name":"handleTwitterFollow"})");
    settle();
    EXPECT_TRUE(received_.empty());
    EXPECT_TRUE(logged("handleTwitterFollow has no handler"));
}

TEST_F(HostBridgeTest, EveryGroupRegisteredUnderTheNameGetsItInRegistrationOrder) {
    listen("map", "getPlayGameUserInfo", addOwner());
    listen("menu", "getPlayGameUserInfo", addOwner());
    HostBridge::receive(R"({"calling_method_name":"getPlayGameUserInfo",
                            "calling_method_params":{"name":"Ada"}})");
    settle();
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].group, "map");
    EXPECT_EQ(received_[1].group, "menu");
    EXPECT_EQ(received_[1].params.at("name"), Value("Ada"));
}

TEST_F(HostBridgeTest, RegisteringAGroupAndNameAgainReplacesTheHandler) {
    Node* owner = addOwner();
    int first = 0, second = 0;
    // Group and name together identify a handler, so the second call takes the first one's place
    // and does not add to it.
    HostBridge::addHandler("menu", "setUserAgent", owner, [&](const ValueMap&) { ++first; });
    HostBridge::addHandler("menu", "setUserAgent", owner, [&](const ValueMap&) { ++second; });
    HostBridge::receive(R"({"calling_method_name":"setUserAgent"})");
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HostBridgeTest, AnOwnerUnderAPushedSceneGetsTheMessageWhenItRunsAgain) {
    listen("menu", "setUserAgent", addOwner());
    director()->pushScene(Scene::create());
    stepFrames(1);

    HostBridge::receive(R"({"calling_method_name":"setUserAgent"})");
    // Far more than the two frames a delivery needs, so an empty list means the message is held
    // back and not merely late.
    stepFrames(30);
    EXPECT_TRUE(received_.empty()) << "the owner's scene is not running";

    director()->popScene();
    // One frame for the scene change, then settle gives the usual two. The message waited all
    // along and is not lost.
    stepFrames(1);
    settle();
    EXPECT_EQ(received_.size(), 1u);
}

TEST_F(HostBridgeTest, AnOwnerThatLeftTheSceneNeverGetsIt) {
    struct Case {
        const char* what;
        bool messageFirst; // the message is on its way when the owner leaves
    };
    for (const Case c : {Case{"left before", false}, Case{"left while on its way", true}}) {
        received_.clear();
        Node* owner = addOwner();
        // Without this hold the node would be destroyed after leaving the scene, and the test
        // would show the effect of destruction instead of absence.
        owner->retain(); // alive, but out of the scene
        listen("menu", "setUserAgent", owner);
        if (c.messageFirst) {
            HostBridge::receive(R"({"calling_method_name":"setUserAgent"})");
            // Exactly one frame: the message has reached the main thread and waits as an action on
            // the owner. A second frame could already deliver it.
            stepFrames(1);
        }
        owner->removeFromParent();
        if (!c.messageFirst) {
            HostBridge::receive(R"({"calling_method_name":"setUserAgent"})");
        }
        settle();
        EXPECT_TRUE(received_.empty()) << c.what;
        // Balances the retain above. Removing the group then lets the next case register from a
        // clean start.
        owner->release();
        HostBridge::removeGroup("menu");
    }
}

TEST_F(HostBridgeTest, AnOwnerDestroyedWithoutRemovingItsGroupIsSkipped) {
    Node* owner = addOwner();
    listen("menu", "setUserAgent", owner);
    owner->removeFromParent();
    stepFrames(1); // the autorelease pool lets go of it: destroyed
    // Nobody called removeGroup, so the bridge itself has to notice that the owner is gone.
    EXPECT_FALSE(HostBridge::hasHandler("menu", "setUserAgent"));

    HostBridge::receive(R"({"calling_method_name":"setUserAgent"})");
    settle(); // the sanitizers would catch a use of the dead owner
    EXPECT_TRUE(received_.empty());
}

TEST_F(HostBridgeTest, AnOwnerRemovingItsGroupWhenDestroyedGetsNothingMore) {
    auto* owner = new GroupOwner("points2");
    // Matches what addOwner's nodes have: once the pool lets go, the scene is the only holder, so
    // removing the child destroys it.
    owner->autorelease();
    scene_->addChild(owner);
    listen("points2", "handleTwitterFollow", owner);
    // A second group under the same name shows that only the destroyed owner's registration
    // disappears.
    listen("points1", "handleTwitterFollow", addOwner());
    ASSERT_TRUE(HostBridge::hasHandler("points2", "handleTwitterFollow"));

    scene_->removeChild(owner);
    stepFrames(1); // destroyed, and its group with it
    EXPECT_FALSE(HostBridge::hasHandler("points2", "handleTwitterFollow"));
    HostBridge::receive(R"({"calling_method_name":"handleTwitterFollow"})");
    settle();
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].group, "points1");
}

TEST_F(HostBridgeTest, RemovingAGroupDropsItsHandlersAndTheirMessagesOnTheWay) {
    listen("points1", "awardPointsForAdView", addOwner());
    listen("points2", "handleTwitterFollow", addOwner());
    HostBridge::receive(R"({"calling_method_name":"awardPointsForAdView"})");
    HostBridge::receive(R"({"calling_method_name":"handleTwitterFollow"})");
    stepFrames(1); // both on their way as actions
    // Removal has to reach a message already waiting as an action, not just stop later ones. The
    // points2 message, queued in the same frame, must survive it.
    HostBridge::removeGroup("points1");
    settle();
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].group, "points2");

    HostBridge::receive(R"({"calling_method_name":"awardPointsForAdView"})");
    settle();
    EXPECT_EQ(received_.size(), 1u);
}

TEST_F(HostBridgeTest, AHandlerMayRemoveItsOwnGroup) {
    int calls = 0;
    HostBridge::addHandler("points1", "awardPointsForAdView", addOwner(), [&](const ValueMap&) {
        ++calls;
        // The registration is dropped while its own handler is running. Nothing captured is used
        // after this call.
        HostBridge::removeGroup("points1");
    });
    HostBridge::receive(R"({"calling_method_name":"awardPointsForAdView"})");
    // Both messages are sent before a frame runs, so the second is already pending when the first
    // removes the group.
    HostBridge::receive(R"({"calling_method_name":"awardPointsForAdView"})");
    settle();
    EXPECT_EQ(calls, 1) << "the second delivery finds the group gone";
}

TEST_F(HostBridgeTest, MalformedTextsAreDroppedWithOneLineEach) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // Well-formed JSON with 200 nested arrays. The params are also not an object, yet the expected
    // problem is the depth, so that check has to come first.
    const std::string deep = R"({"calling_method_name":"setUserAgent","calling_method_params":)" +
                             std::string(200, '[') + std::string(200, ']') + "}";
    const Case cases[] = {
        {"", "not JSON"},
        {"setUserAgent", "not JSON"},
        {R"({"calling_method_name":"setUserAgent")", "not JSON"},
        {R"({"calling_method_name":"setUserAgent"} trailing)", "not JSON"},
        {R"({"calling_method_name":"setUserAgent"} {})", "not JSON"},
        {R"({'calling_method_name':'setUserAgent'})", "not JSON"},
        {"{\"calling_method_name\":\"set\xffUserAgent\"}", "not JSON"},
        {std::string(R"({"calling_method_name":"setUserAgent"})") + '\0' + "x", "NUL byte"},
        {R"(["calling_method_name","setUserAgent"])", "not a JSON object"},
        {R"("setUserAgent")", "not a JSON object"},
        {R"({})", "no \"calling_method_name\" string"},
        {R"({"calling_method_name":7})", "no \"calling_method_name\" string"},
        {R"({"calling_method_name":""})", "no \"calling_method_name\" string"},
        {R"({"calling_method_name":null})", "no \"calling_method_name\" string"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":[]})",
         "\"calling_method_params\" is not an object"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":"user-agent"})",
         "\"calling_method_params\" is not an object"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":null})",
         "\"calling_method_params\" is not an object"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":{"m":"\ud800"}})",
         "not JSON"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":{"m":"\udc00"}})",
         "half a character"},
        {R"({"calling_method_name":"setUserAgent","calling_method_params":{"\udfff":"m"}})",
         "half a character"},
        {deep, "nested deeper than"},
        {R"({"calling_method_name":"setUserAgent","pad":")" + std::string(1 << 20, 'x') + "\"}",
         "longer than"},
    };
    // A live handler for the name most of these texts carry: if one were accepted by mistake, it
    // would show up in received_.
    listen("menu", "setUserAgent", addOwner());
    for (const Case& c : cases) {
        clearLog();
        HostBridge::receive(c.text);
        settle();
        EXPECT_EQ(countLogged("host message dropped"), 1) << c.text.substr(0, 80);
        EXPECT_TRUE(logged(c.problem))
            << c.text.substr(0, 80) << " -> " << (logLines().empty() ? "" : logLines().back());
        for (const std::string& line : logLines()) {
            // Matters most for the text of over a million bytes, which must not be copied whole
            // into the log.
            EXPECT_LT(line.size(), 300u) << "the line shows only the text's start";
        }
    }
    EXPECT_TRUE(received_.empty());
}

TEST_F(HostBridgeTest, TheLogLineShowsTheTextsFirst80BytesWithControlsMasked) {
    // The newline is byte 1, the a's are bytes 2 to 79, b is byte 80 and c is byte 81. The line
    // must therefore show "?", the a's, b and then "...", with c cut off.
    std::string text = "\n" + std::string(78, 'a') + "bc" + std::string(40, 'z');
    HostBridge::receive(text);
    // No frame has run yet: a bad text is reported inside receive itself.
    ASSERT_EQ(countLogged("host message dropped"), 1);
    const std::string& line = logLines().back();
    EXPECT_NE(line.find("?" + std::string(78, 'a') + "b..."), std::string::npos) << line;
    EXPECT_EQ(line.find("bc"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(HostBridgeTest, MessagesFromAnotherThreadArriveOnTheMainThreadInOrder) {
    constexpr int kMessages = 300;
    std::vector<int> values;
    const std::thread::id mainThread = std::this_thread::get_id();
    // A plain bool and vector are enough, as the handler is expected on the same thread that reads
    // them.
    bool allOnMain = true;
    HostBridge::addHandler("points2", "handleTwitterFollow", addOwner(),
                           [&](const ValueMap& params) {
                               allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                               values.push_back(params.at("n").asInt());
                           });
    std::thread hostThread([] {
        for (int i = 0; i < kMessages; ++i) {
            HostBridge::receive(R"({"calling_method_name":"handleTwitterFollow",)"
                                R"("calling_method_params":{"n":)" +
                                std::to_string(i) + "}}");
        }
    });
    // Frames run while the host thread is still sending.
    for (int frame = 0; frame < 10000 && static_cast<int>(values.size()) < kMessages; ++frame) {
        stepFrames(1);
    }
    // After the join every receive call has returned, so settle can deliver whatever is left. It
    // also has to come before the fatal checks, because destroying a thread that is still joinable
    // ends the program.
    hostThread.join();
    settle();
    ASSERT_EQ(static_cast<int>(values.size()), kMessages);
    for (int i = 0; i < kMessages; ++i) {
        // Message i carries the number i, so the value at each index proves the order as well as
        // the content.
        ASSERT_EQ(values[static_cast<size_t>(i)], i);
    }
    EXPECT_TRUE(allOnMain);
}
