/*
 * Checks particle emitters by stepping frames and reading back either their counts or the quads
 * they draw. The emission tests build a ParticleConfig in code, add the emitter to a running scene
 * and compare births, lives, positions and colours with values worked out by hand. The file tests
 * go through ParticleSystem::create, the search paths and ParticleCache, covering a good file,
 * defaults and one log line per bad file. The cache outlives a single create call, so it has to be
 * cleared wherever a file name is reused with other contents.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/assets/FileUtils.h"
#include "engine/fx/ParticleCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace engine;

namespace {

const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/particles";

// A running scene to put emitters in, the frame's quads read back from it, and particle files
// written to the data directory (searched before the fixtures).
class ParticleSystemTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({dataDir(), kFixtures});
        // The cache remembers both parsed and failed files by name. It is cleared before and after
        // each test so that neither kind of result reaches the next one.
        ParticleCache::getInstance()->clear();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        stepFrames(1);
        // Cleared last, so that lines logged during set-up do not count in tests that expect an
        // empty log.
        clearLog();
    }
    void TearDown() override {
        ParticleCache::getInstance()->clear();
        HeadlessTest::TearDown();
    }

    // Particles that live long and stand still where they are born.
    static ParticleConfig still(int maxParticles = 1000, float rate = 30) {
        // A life of 10 s outlasts the two seconds that the longest test using it steps, so no
        // particle dies and counts only grow until the emitter is full. Size 10 is the width that
        // the scale test measures.
        ParticleConfig config;
        config.maxParticles = maxParticles;
        config.emissionRate = rate;
        config.life = 10;
        config.startSize = 10;
        return config;
    }

    ParticleSystem* add(const ParticleConfig& config, const Vec2& position = {500, 500}) {
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        system->setPosition(position);
        scene_->addChild(system);
        return system;
    }

    // Visits the scene into a queue of its own without stepping a frame, so reading does not
    // advance the emitters. Emitters of equal z come out in the order in which they were added,
    // which lets tests tell them apart by index.
    std::vector<Quad> quads() const {
        RenderQueue queue;
        scene_->visit(queue, AffineTransform::kIdentity, 0);
        std::vector<Quad> out;
        for (size_t i = 0; i < queue.size(); ++i) {
            out.push_back(queue.quadAt(i));
        }
        return out;
    }
    // The mean of the four corners is the centre even if the quad is rotated.
    static Vec2 centre(const Quad& quad) {
        Vec2 sum;
        for (const Vertex& corner : quad.corners) {
            sum += corner.position;
        }
        return sum / 4;
    }
    // Holds only for quads that are not rotated, with corners 0 and 1 on one horizontal edge.
    static float width(const Quad& quad) {
        return quad.corners[1].position.x - quad.corners[0].position.x;
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test loads it. Any earlier content is replaced.
        std::ofstream(dataDir() + "/" + name) << text;
    }
    static std::string plist(const std::string& keys) {
        return "<plist version=\"1.0\"><dict>" + keys + "</dict></plist>";
    }

    Scene* scene_ = nullptr;
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndNeverMoreThanItsTotal) {
    ParticleSystem* steady = add(still(1000, 30));
    ParticleSystem* small = add(still(10, 1000));
    // At 1000 a second the small emitter fills its 10 places within the first frame, while the
    // steady one gains half a particle per frame. The tolerance of 1 allows for that fraction.
    stepSeconds(1);
    EXPECT_NEAR(steady->getParticleCount(), 30, 1);
    EXPECT_EQ(small->getParticleCount(), 10);
    EXPECT_TRUE(small->isFull());
    stepSeconds(1);
    EXPECT_NEAR(steady->getParticleCount(), 60, 1);
    EXPECT_EQ(small->getParticleCount(), 10);
    EXPECT_EQ(quads().size(), 70u) << "one quad per live particle";
}

TEST_F(ParticleSystemTest, StoppedParticlesFinishTheirLivesAndNoNewOnesAreBorn) {
    ParticleConfig config = still(1000, 60);
    config.life = 0.5f;
    ParticleSystem* system = add(config);
    stepSeconds(1);
    EXPECT_NEAR(system->getParticleCount(), 30, 1) << "born at 60/s, each living 0.5 s";
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    int before = system->getParticleCount();
    stepFrames(1);
    // Births had been replacing deaths at about one per frame, so with births stopped the very
    // next frame must show fewer.
    EXPECT_LT(system->getParticleCount(), before);
    // With the frame just stepped this makes about 0.467 s since the stop, short of the 0.5 s life
    // of the youngest. The 0.1 s that follows brings it to 0.567 s, past every life.
    stepSeconds(0.45);
    EXPECT_GT(system->getParticleCount(), 0) << "the youngest are still alive";
    stepSeconds(0.1);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(quads().empty());
}

TEST_F(ParticleSystemTest, ResetClearsLiveParticlesAndEmitsAgainFromTimeZero) {
    ParticleConfig config = still(1000, 60);
    config.duration = 0.5f;
    ParticleSystem* system = add(config);
    // Emission ran for 0.5 s at 60 a second, which gives 30 particles. They live 10 s and so are
    // all still there after it ended.
    stepSeconds(1);
    EXPECT_FALSE(system->isActive()) << "its duration ended the emission";
    EXPECT_NEAR(system->getParticleCount(), 30, 1);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    // A quarter second gives 0.25 × 60 = 15. Had the reset kept the old particles there would be
    // 45, and had it kept the elapsed time there would be none, as the duration was already over.
    stepSeconds(0.25);
    EXPECT_NEAR(system->getParticleCount(), 15, 1);
    stepSeconds(0.5);
    EXPECT_FALSE(system->isActive()) << "the duration counts again from the reset";
    EXPECT_NEAR(system->getParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, AnglesCountCounterClockwiseFromPlusXAndGravityPulls) {
    struct Case {
        float angle;
        Vec2 gravity;
        Vec2 expected; // the one particle's centre after one second, the emitter at (500, 500)
    } cases[] = {
        {0, {}, {600, 500}},
        {90, {}, {500, 600}},
        {180, {}, {400, 500}},
        {270, {}, {500, 400}},
        // From rest: the frame-by-frame sum of 60 steps, 100 × (1/60)² × 60 × 61 / 2.
        {0, {0, -100}, {600, 500 - 100.0f * 61 / 120}},
    };
    for (const Case& c : cases) {
        // With a rate of 1000 and room for one, the particle is born in the first frame and
        // travels for the whole second, 100 units at speed 100.
        ParticleConfig config = still(1, 1000);
        config.angle = c.angle;
        config.speed = 100;
        config.gravity = c.gravity;
        ParticleSystem* system = add(config);
        stepSeconds(1);
        std::vector<Quad> drawn = quads();
        ASSERT_EQ(drawn.size(), 1u);
        // The tolerance is below one frame's travel of 100 / 60 = 1.67, so a particle that is a
        // frame out fails. It also tells the frame-by-frame fall of 50.83 from the smooth
        // formula's 50.
        EXPECT_TRUE(centre(drawn[0]).fuzzyEquals(c.expected, 0.5f))
            << "angle " << c.angle << ": at " << centre(drawn[0]).x << "," << centre(drawn[0]).y;
        // Taken out so that the next case again finds a single quad in the scene.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereBornWhileOthersMoveWithTheEmitter) {
    struct Case {
        ParticleConfig::PositionType type;
        Vec2 expected;
    } cases[] = {
        {ParticleConfig::PositionType::FREE, {100, 100}},
        {ParticleConfig::PositionType::RELATIVE, {700, 300}},
        {ParticleConfig::PositionType::GROUPED, {700, 300}},
    };
    for (const Case& c : cases) {
        ParticleConfig config = still(1, 1000);
        config.positionType = c.type;
        // The emitter is inside a layer that moves too, as the run layer does.
        Node* layer = Node::create();
        scene_->addChild(layer);
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        // The emitter at (50, 60) in a layer at (50, 40) stands at (100, 100) in the scene, where
        // the particle is born. After both move, (600, 200) + (100, 100) puts the emitter at (700,
        // 300).
        system->setPosition(50, 60);
        layer->setPosition(50, 40);
        layer->addChild(system);
        // The particle has to exist before the move, otherwise a free one would be born at the new
        // place and all three types would look alike.
        stepFrames(2);
        system->setPosition(600, 200);
        layer->setPosition(100, 100);
        stepFrames(2);
        std::vector<Quad> drawn = quads();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_TRUE(centre(drawn[0]).fuzzyEquals(c.expected, 0.01f))
            << "position type " << int(c.type) << ": at " << centre(drawn[0]).x << ","
            << centre(drawn[0]).y;
        layer->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheEmittersScaleEnlargesParticlesAndTheirPaths) {
    ParticleConfig config = still(1, 1000);
    config.speed = 100;
    add(config, {100, 100});
    ParticleSystem* doubled = add(config, {100, 600});
    // Set before any frame is stepped, so the particle is born with the emitter already doubled.
    doubled->setScale(2.0f);
    // Half a second at speed 100 is a path of 50 units, and 100 in the doubled emitter. The quad
    // at index 0 belongs to the emitter added first.
    stepSeconds(0.5);
    std::vector<Quad> drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(width(drawn[0]), 10, 0.01);
    EXPECT_NEAR(width(drawn[1]), 20, 0.01);
    EXPECT_NEAR(centre(drawn[0]).x - 100, 50, 0.5);
    EXPECT_NEAR(centre(drawn[1]).x - 100, 100, 1);
}

TEST_F(ParticleSystemTest, ColoursRunFromStartToFinishAndTakeTheNodesOpacity) {
    ParticleConfig config = still(1, 1000);
    config.life = 1;
    config.startColor = {1, 0, 0, 1};
    config.finishColor = {0, 0, 1, 0};
    ParticleSystem* system = add(config);
    // With a life of 1 s, one frame is 1/60 of the way from start to finish: red is 255 × 59 / 60
    // = 250.75 and blue 255 / 60 = 4.25.
    stepFrames(1);
    Color4B born = quads().at(0).corners[0].color;
    EXPECT_NEAR(born.r, 251, 2);
    EXPECT_NEAR(born.b, 4, 2);
    // Now 31 of 60 frames have passed, so red and alpha are near 255 × 29 / 60 = 123 and blue near
    // 255 × 31 / 60 = 132.
    stepSeconds(0.5);
    Color4B half = quads().at(0).corners[0].color;
    EXPECT_NEAR(half.r, 124, 3);
    EXPECT_NEAR(half.b, 131, 3);
    EXPECT_NEAR(half.a, 124, 3);
    // No frame is stepped after this, so only the opacity changes the result: 124 × 128 / 255 is
    // about 62.
    system->setOpacity(128);
    EXPECT_NEAR(quads().at(0).corners[0].color.a, 62, 2);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOutOfItsParent) {
    ParticleConfig config = still(100, 60);
    config.duration = 0.1f;
    config.life = 0.2f;
    ParticleSystem* removing = add(config);
    // Leaving the parent gives up the parent's reference, and the test still reads the emitter
    // afterwards. The release at the end of the test balances this.
    removing->retain();
    removing->setAutoRemoveOnFinish(true);
    ParticleSystem* staying = add(config);
    // Emission ends at 0.1 s and the last particle dies at about 0.3 s. The checks at 0.2 s and
    // 0.5 s therefore fall on either side of the removal.
    stepSeconds(0.2);
    EXPECT_NE(removing->getParent(), nullptr) << "its particles still live";
    stepSeconds(0.3);
    EXPECT_EQ(removing->getParent(), nullptr);
    EXPECT_EQ(staying->getParent(), scene_);
    EXPECT_EQ(staying->getParticleCount(), 0);
    removing->release();
}

TEST_F(ParticleSystemTest, OnlyRunsWhileInTheRunningSceneAndNotWhilePaused) {
    ParticleSystem* outside = ParticleSystem::createWithConfig(still(), nullptr);
    // No parent holds the emitter during the half second before it is added, so the test keeps its
    // own reference.
    outside->retain();
    stepSeconds(0.5);
    EXPECT_EQ(outside->getParticleCount(), 0);
    scene_->addChild(outside);
    stepSeconds(0.5);
    int count = outside->getParticleCount();
    EXPECT_GT(count, 0);
    director()->pause();
    stepSeconds(0.5);
    // The exact count must be unchanged: time passed on the director, but no particle was born or
    // died.
    EXPECT_EQ(outside->getParticleCount(), count);
    director()->resume();
    outside->release();
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleConfig config = still(50, 100);
    config.speed = 80;
    config.speedVariance = 40;
    config.angleVariance = 180;
    config.startSizeVariance = 5;
    config.lifeVariance = 2;
    ParticleSystem* first = add(config, {400, 400});
    ParticleSystem* second = add(config, {400, 400});
    // All three emitters stand at the same place with the same config, so the seed is the only
    // difference between them.
    ParticleSystem* reseeded = add(config, {400, 400});
    reseeded->setRandomSeed(7);
    stepSeconds(0.3);
    std::vector<Quad> drawn = quads();
    int count = first->getParticleCount();
    ASSERT_EQ(second->getParticleCount(), count);
    // The quads lie in three runs: the first emitter's at 0 to count - 1, the second's from count
    // on, and the reseeded one's from 2 × count on. The index arithmetic below relies on this.
    ASSERT_EQ(drawn.size(), size_t(count) * 2 + size_t(reseeded->getParticleCount()));
    bool sameAsReseeded = true;
    for (int i = 0; i < count; ++i) {
        const Quad& a = drawn[size_t(i)];
        const Quad& b = drawn[size_t(count + i)];
        for (int k = 0; k < 4; ++k) {
            // Compared exactly, not within a tolerance, because equal seeds must repeat the same
            // arithmetic. The corners cover both place and size.
            EXPECT_EQ(a.corners[k].position, b.corners[k].position) << "particle " << i;
        }
        // Nothing above requires the reseeded emitter to hold the same number of particles, so its
        // index is checked first.
        if (size_t(2 * count + i) < drawn.size()) {
            sameAsReseeded = sameAsReseeded && centre(a) == centre(drawn[size_t(2 * count + i)]);
        }
    }
    EXPECT_FALSE(sameAsReseeded) << "another seed gives other particles";
}

TEST_F(ParticleSystemTest, TheGamesExplosionSequenceEmitsWhereTheEffectWasPlaced) {
    // Created, scaled, stopped, added, restarted, placed.
    ParticleSystem* effect = ParticleSystem::create("burst.plist");
    ASSERT_NE(effect, nullptr);
    effect->setScale(2.0f);
    effect->stopSystem();
    scene_->addChild(effect);
    // Starts the emission that stopSystem had ended, now that the emitter is in the scene.
    effect->resetSystem();
    // Placed after the restart, yet no particle may be born at the old position. Births must
    // therefore wait for the next frame and use the position held then.
    effect->setPosition(800, 400);
    stepFrames(1);
    ASSERT_GT(effect->getParticleCount(), 0);
    std::vector<Quad> drawn = quads();
    for (const Quad& quad : drawn) {
        EXPECT_LT(centre(quad).distance({800, 400}), 30.0f) << "born at the effect";
        EXPECT_EQ(quad.blend, BlendMode::ADDITIVE);
        EXPECT_NE(quad.texture, nullptr);
    }
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleSystemTest, AFileIsReadWithItsPictureBesideItAndOnlyOnce) {
    // The copies go to the data directory, which is searched before the fixtures. The fixtures
    // also hold a spark.png, so the path checked below shows that the picture beside the file was
    // taken.
    std::filesystem::copy_file(kFixtures + "/burst.plist", dataDir() + "/copy.plist");
    std::filesystem::copy_file(kFixtures + "/spark.png", dataDir() + "/spark.png");
    ParticleSystem* system = ParticleSystem::create("copy.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240)) << "starts at the file's source position";
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.25f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 120);
    EXPECT_EQ(system->getPositionType(), ParticleConfig::PositionType::GROUPED);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPath(),
              std::filesystem::absolute(dataDir() + "/spark.png").lexically_normal().string());
    EXPECT_FLOAT_EQ(system->getConfig().finishColor.r, 1) << "unstated finish keeps the start";
    EXPECT_FLOAT_EQ(system->getConfig().finishColor.a, 0);

    // The text is no longer a plist, so creating from it again could only fail if the file were
    // read a second time.
    write("copy.plist", "garbage");
    EXPECT_NE(ParticleSystem::create("copy.plist"), nullptr) << "the parsed file is kept";
    EXPECT_EQ(logLines().size(), 0u);
}

TEST_F(ParticleSystemTest, MissingOptionalKeysTakeTheDocumentedDefaults) {
    ParticleConfig config;
    std::string error;
    // Parses a dictionary directly, without a file or the cache. A failure comes back as false
    // with its reason in error, which goes into the test's message.
    ASSERT_TRUE(ParticleConfig::parse({{"maxParticles", Value(50)}, {"particleLifespan", Value(2)}},
                                      "defaults", config, error))
        << error;
    // 50 particles over a lifespan of 2 s give 25 a second.
    EXPECT_FLOAT_EQ(config.emissionRate, 25) << "maxParticles per lifespan";
    EXPECT_LT(config.duration, 0) << "emits forever";
    EXPECT_EQ(config.positionType, ParticleConfig::PositionType::FREE);
    EXPECT_EQ(config.blend, BlendMode::ALPHA);
    EXPECT_FLOAT_EQ(config.startSize, 16);
    EXPECT_LT(config.finishSize, 0);
    EXPECT_FLOAT_EQ(config.startColor.a, 1);
    EXPECT_TRUE(config.textureFileName.empty());

    // Numbers may come as strings; a GL_ONE destination adds light.
    ASSERT_TRUE(ParticleConfig::parse({{"maxParticles", Value("8")},
                                       {"blendFuncSource", Value(1)},
                                       {"blendFuncDestination", Value(1)}},
                                      "strings", config, error))
        << error;
    // config is reused and held 50 and ALPHA from the parse above, so both values must have been
    // written by the second one.
    EXPECT_EQ(config.maxParticles, 8);
    EXPECT_EQ(config.blend, BlendMode::ADDITIVE);
}

TEST_F(ParticleSystemTest, ABadFileGivesNullAndOneErrorLine) {
    // Put in front of most rows' keys so that the one required key is present and only the key
    // under test can cause the failure.
    const std::string max = "<key>maxParticles</key><integer>10</integer>";
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"malformed XML", "<plist>\n<dict>\n<key>a</key></plist>", "bad.plist:2: not well-formed"},
        {"top value not a dictionary", "<plist><array/></plist>", "not a dictionary"},
        {"radius emitter", plist(max + "<key>emitterType</key><real>1</real>"),
         "'emitterType' 1 (radius emitter) is not supported"},
        {"unknown emitter", plist(max + "<key>emitterType</key><integer>4</integer>"),
         "'emitterType' 4 is unknown"},
        {"no maxParticles", plist("<key>speed</key><real>1</real>"), "'maxParticles' is missing"},
        {"no particles", plist("<key>maxParticles</key><integer>0</integer>"),
         "'maxParticles' must lie in 1..10000"},
        {"too many", plist("<key>maxParticles</key><integer>1000000</integer>"),
         "'maxParticles' must lie in 1..10000"},
        {"fractional count", plist("<key>maxParticles</key><real>2.5</real>"),
         "'maxParticles' is not a whole number"},
        {"not a number", plist(max + "<key>speed</key><string>fast</string>"),
         "'speed' is not a number"},
        {"a dictionary for a number", plist(max + "<key>angle</key><dict/>"),
         "'angle' is not a number"},
        {"out of range", plist(max + "<key>gravityy</key><real>1e30</real>"),
         "'gravityy' is out of range"},
        {"negative rate", plist(max + "<key>emissionRate</key><real>-1</real>"),
         "'emissionRate' is negative"},
        {"position type", plist(max + "<key>positionType</key><integer>3</integer>"),
         "'positionType' must be 0 (free), 1 (relative) or 2 (grouped)"},
        {"embedded picture", plist(max + "<key>textureImageData</key><string>H4sI</string>"),
         "'textureImageData' (an embedded picture) is not supported"},
        {"missing picture", plist(max + "<key>textureFileName</key><string>no.png</string>"),
         "cannot find its picture 'no.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row writes the same file name, so without this the cache would answer with the
        // previous row's failure and the new text would never be read.
        ParticleCache::getInstance()->clear();
        clearLog();
        write("bad.plist", c.text);
        EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("bad.plist"), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(c.expected), std::string::npos) << logLines()[0];
        // The second attempt must fail as well, and silently: the failure itself is kept, so a
        // game asking each frame for a bad effect does not fill the log.
        EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
        EXPECT_EQ(logLines().size(), 1u) << "a file already found bad is not reported again";
    }
    clearLog();
    EXPECT_EQ(ParticleSystem::create("Explosioneffect.plist"), nullptr);
    EXPECT_EQ(countLogged("particles: cannot find 'Explosioneffect.plist'"), 1);
}
