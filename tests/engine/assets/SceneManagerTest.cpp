/*
 * Drives scene changes away from the Lobby, both at once and frame by frame, and checks when old
 * objects go, when new ones wake and what survives. The fixture loads the Lobby, adds a Keeper
 * that is kept across loads, runs one frame and empties the journal, so a test sees just the
 * entries it causes. An asynchronous load moves on as Step runs frames, which is why the tests
 * step and then look at the operation. A load that fails must leave the Lobby untouched.
 */
#include "AssetTestSupport.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"

namespace assettest {
namespace {

// Loads a scene from its Start and journals when the wait is over.
class SceneLoader : public Behaviour {
public:
    // Read by Start, so it has to be set after AddComponent and before the next frame.
    std::string scene;
    // Kept as a member so that the test can ask the same operation whether it is done.
    AsyncOperation operation;

protected:
    Routine Start() override {
        operation = SceneManager::LoadSceneAsync(scene);
        // Suspends this routine, so the journal line below is written only once the operation has
        // ended.
        co_await operation;
        Journal().push_back(fmt::format("resumed in {} at frame {}",
                                        SceneManager::GetActiveScene().name, Time::frameCount()));
    }
};

class SceneManagerTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("Lobby"));
        lobbyCamera = Root("Lobby Camera");
        ASSERT_NE(lobbyCamera.Get(), nullptr);
        keeper = GameObject::Create("Keeper");
        DontDestroyOnLoad(*keeper);
        Step(); // the lobby's Starts
        // Cleared after the step; otherwise the lobby's own Awake and Start entries would be
        // counted by the tests.
        Journal().clear();
    }

    // Journal entries, split into Awakes and Starts, checking every Awake came first.
    void ExpectAwakesBeforeStarts(std::size_t count) const {
        std::size_t awakes = 0, starts = 0;
        for (const std::string& entry : Journal()) {
            if (entry.ends_with(".Awake")) {
                EXPECT_EQ(starts, 0u) << entry << " after a Start";
                ++awakes;
            } else if (entry.ends_with(".Start")) {
                ++starts;
            }
        }
        // Entries with any other ending were skipped, so both counts cover components alone.
        EXPECT_EQ(awakes, count);
        EXPECT_EQ(starts, count);
    }

    // A handle and not a raw pointer, because a scene change destroys the camera: Get then returns
    // null, which is how the tests see that the old scene is gone.
    Handle<GameObject> lobbyCamera;
    // A raw pointer is enough here, since DontDestroyOnLoad keeps the object alive across loads.
    GameObject* keeper = nullptr;
};

TEST_F(SceneManagerTest, TheBuildListNamesTheScenes) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), (Scene{"Store", 1}));
    // Three scenes have the indices 0 to 2, so 3 is one past the end and gives an invalid Scene.
    EXPECT_FALSE(SceneManager::GetSceneByBuildIndex(3).IsValid());
    EXPECT_EQ(SceneManager::GetSceneByName("Broken").buildIndex, 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), (Scene{"Lobby", 0}));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsUntilAllowedThenSwapsScenes) {
    std::vector<int> raised;
    // Declared after raised and therefore destroyed before it, so the vector outlives the
    // subscription whose callback writes to it.
    const auto subscription =
        SceneManager::sceneLoaded().SubscribeScoped([&](int i) { raised.push_back(i); });
    AsyncOperation op = SceneManager::LoadSceneAsync("Store");
    // Set before the first step, or the load could swap the scenes as soon as it is ready.
    op.SetAllowSceneActivation(false);
    EXPECT_EQ(op.progress(), 0.0f);

    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        progress.push_back(op.progress());
    }
    // Two steps bring the load to 0.9; the other four show that it waits there for permission.
    EXPECT_EQ(progress, (std::vector<float>{0.4f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op.isDone());
    EXPECT_NE(lobbyCamera.Get(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lobby");
    EXPECT_EQ(Root("Store"), nullptr);
    EXPECT_TRUE(Journal().empty());

    op.SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(raised, (std::vector<int>{1}));
    EXPECT_EQ(SceneManager::GetActiveScene(), (Scene{"Store", 1}));
    EXPECT_EQ(lobbyCamera.Get(), nullptr);
    ASSERT_NE(Root("Keeper"), nullptr);
    EXPECT_EQ(keeper->scene(), World::DontDestroyOnLoadScene);
    ASSERT_NE(Root("Store"), nullptr);
    EXPECT_EQ(Root("Store")->scene(), 1);
    // The four roots of Store and the Keeper.
    EXPECT_EQ(world.Roots().size(), 5u);

    // Six awake objects (the Wing is inactive); the Starts ran in the activation frame.
    ExpectAwakesBeforeStarts(6);
    EXPECT_EQ(Journal().front(), "store.Awake");
}

TEST_F(SceneManagerTest, ARoutineCanAwaitTheLoad) {
    auto* loader = keeper->AddComponent<SceneLoader>();
    loader->scene = "Store";
    int activatedAt = -1;
    const auto subscription = SceneManager::sceneLoaded().SubscribeScoped(
        [&](int) { activatedAt = int(Time::frameCount()); });
    // Stops in the activation frame; the limit of six just keeps a load that never finishes from
    // hanging the test.
    for (int frame = 0; frame < 6 && activatedAt < 0; ++frame) Step();
    ASSERT_GE(activatedAt, 0);
    EXPECT_TRUE(loader->operation.isDone());
    const std::string resumed = fmt::format("resumed in Store at frame {}", activatedAt);
    const auto it = std::find(Journal().begin(), Journal().end(), resumed);
    ASSERT_NE(it, Journal().end()) << "the routine did not resume in the activation frame";
    // Counts up to the resume entry: the six awake objects of Store must all have woken before the
    // routine went on.
    EXPECT_EQ(std::count_if(Journal().begin(), it,
                            [](const std::string& e) { return e.ends_with(".Awake"); }),
              6);
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheOldSceneAndReportsTheError) {
    const std::size_t objects = world.ObjectCount();
    const int markers = Marker::Live();
    LogCapture log;
    AsyncOperation op = SceneManager::LoadSceneAsync("Broken");
    for (int frame = 0; frame < 5 && !op.isDone(); ++frame) Step();
    ASSERT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_NE(op.error().find("Scenes/Broken.json: Bad: Marker: target: "), std::string::npos)
        << op.error();
    EXPECT_TRUE(log.ContainsError("Scenes/Broken.json"));

    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    // Attic is not in the build list, unlike Broken, which is listed but cannot be built. Both
    // report false.
    EXPECT_FALSE(SceneManager::LoadScene("Attic"));
    // An index outside the list gives an operation that has already failed, without a single step.
    AsyncOperation unknown = SceneManager::LoadSceneAsync(7);
    EXPECT_TRUE(unknown.isDone() && unknown.failed());

    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lobby");
    EXPECT_NE(lobbyCamera.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(Marker::Live(), markers);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneReplacesItsObjects) {
    const std::size_t objects = world.ObjectCount();
    ASSERT_TRUE(SceneManager::LoadScene(0));
    // The handle is null although a camera of that name exists again: a reload makes new objects
    // and does not reuse the old ones.
    EXPECT_EQ(lobbyCamera.Get(), nullptr);
    ASSERT_NE(Root("Lobby Camera"), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);
    // The direct load wakes the objects within the call. No Start is listed because no frame has
    // run yet.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"lobby.Awake"}));
}

} // namespace
} // namespace assettest
