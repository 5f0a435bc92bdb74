// The shipped store scene, headless: it loads strictly and runs without errors, its
// managers and panels are wired, the furniture stands inside the store, customers can walk
// from the street to the shelves through the doorway, and the clock switches the lamps,
// the sky and the fog the scene gives it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/LightEmitter.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/UIManager.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

using namespace Veltrane::Marlowick;

namespace {

// Joins the messages of one log type, one to a line, and passes over the others. The tests stream
// it after an assertion, so it is built when that assertion fails and shows what was logged. No
// match gives an empty string.
std::string Describe(const std::vector<engine::LogEntry>& entries, engine::LogType type) {
    std::string out;
    for (const engine::LogEntry& e : entries)
        if (e.type == type) out += e.message + "\n";
    return out;
}

// Bounds overlap by more than a sliver: pieces may touch, not stand inside each other.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b, float tolerance = 0.02f) {
    // Boxes overlap when their ranges overlap on all three axes; one axis with a gap is enough to
    // keep them apart.
    const engine::Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    // The tolerance shrinks each range before the comparison. With a ending at x = 1.00 and b
    // starting at 0.99, 0.99 + 0.02 < 1.00 is false, so they merely touch; with b starting at
    // 0.95, 0.97 < 1.00 holds and x counts as overlapping.
    return amin.x + tolerance < bmax.x && bmin.x + tolerance < amax.x &&
           amin.z + tolerance < bmax.z && bmin.z + tolerance < amax.z &&
           amin.y + tolerance < bmax.y && bmin.y + tolerance < amax.y;
}

// Each test gets a fresh fixture, so a test may move the clock or add walkers without changing
// what the next one sees.
class StoreSceneTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use store and clock
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore()) << Describe(log().Entries(), engine::LogType::Error);
        // Past the store manager's start: data waited for, frame ended, navmesh built.
        scene.harness.Step(10);
        // Looked up after the scene has loaded and stepped; the null checks below then report a
        // manager the scene lacks.
        store = StoreManager::TryInstance();
        clock = TimeManager::TryInstance();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(clock, nullptr);
    }

    engine::LogCapture& log() { return scene.harness.log; }
    // The surface is looked for on the store manager's own object; the caller checks for null
    // before using it.
    engine::NavMeshSurface* Surface() const {
        return store->gameObject().GetComponent<engine::NavMeshSurface>();
    }

    // The walk of an agent put down at `from` to `to`; false when it never arrives.
    bool Walk(const engine::Vector3& from, const engine::Vector3& to,
              std::vector<engine::Vector3>& corners, engine::Vector3& end) {
        // Each walk makes its own agent, so no destination or path carries over from an earlier
        // one. On the early returns end is left as the caller passed it.
        engine::GameObject* walker = scene.harness.world.CreateObject("Walker");
        walker->transform().SetPosition(from);
        auto* agent = walker->AddComponent<engine::NavMeshAgent>();
        agent->speed = 6;
        if (!agent->SetDestination(to)) return false;
        // The path may still be pending after SetDestination; this step comes before the corners
        // and the status are read.
        scene.harness.Step();
        // The corners are kept before the walk, because an agent that has arrived has no path left
        // to read them from.
        corners = agent->PathCorners();
        // A partial path has to be ruled out here: its agent could also finish with no path left
        // and would then pass for one that arrived.
        if (agent->pathStatus() != engine::NavMeshPathStatus::Complete) return false;
        // Arrival means no path pending and none left. Both are needed, since an agent still
        // waiting for its path has none either. The limit of 60 * 30 = 1800 keeps a stuck walker
        // from hanging the test.
        const bool arrived = scene.harness.StepUntil(
            [&] { return !agent->pathPending() && !agent->hasPath(); }, 60 * 30);
        // The position is read before the walker is destroyed, and it is filled in even when the
        // wait ran out.
        end = walker->transform().position();
        engine::Destroy(walker);
        return arrived;
    }

    // Holds the harness and its world, in which the two managers below live; the raw pointers own
    // nothing and are valid while this member is.
    testsupport::StoreFixture scene;
    StoreManager* store = nullptr;
    TimeManager* clock = nullptr;
};

TEST_F(StoreSceneTest, RunsItsFirstSecondsWithoutErrorsAndWithEveryManager) {
    // These 120 steps come on top of the 10 in SetUp, so trouble that shows up after the start is
    // caught too.
    scene.harness.Step(120);
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u)
        << Describe(log().Entries(), engine::LogType::Error);
    // Warnings fail the test as errors do, so scene data that loads with a mere complaint does not
    // pass.
    EXPECT_EQ(log().Count(engine::LogType::Warning), 0u)
        << Describe(log().Entries(), engine::LogType::Warning);

    // The fatal check comes first because the next line goes through Instance().
    ASSERT_NE(DataManager::TryInstance(), nullptr);
    EXPECT_TRUE(DataManager::Instance().IsLoaded());
    ASSERT_NE(AudioManager::TryInstance(), nullptr);
    EXPECT_NE(AudioManager::Instance().BGMPlayer.Get(), nullptr);
    EXPECT_NE(AudioManager::Instance().SFXPlayer.Get(), nullptr);
    EXPECT_NE(UIManager::TryInstance(), nullptr);
    // The camera stands for the player: its position is what the store's bounds are tested
    // against.
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject().CompareTag("MainCamera"));
    EXPECT_TRUE(store->IsWithinStore(camera->transform().position()))
        << "the player starts inside the store";

    // A new game starts at the opening hour: the store is open and the clock runs.
    EXPECT_TRUE(store->IsOpenTime());
    EXPECT_FALSE(store->IsTodayEnded());
    EXPECT_TRUE(store->IsSpawning());
    EXPECT_TRUE(clock->AllowTimeUpdate());
}

// Checks the references held by the UI manager first, then uses two of the panels to show that
// they work as well as exist.
TEST_F(StoreSceneTest, TheHubReachesEveryPanelAndThePanelsStartHidden) {
    const UIManager* ui = UIManager::TryInstance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->canvas(), nullptr);
    // One row for each panel, whatever its class: all are reached as a Component, which is enough
    // to get at the game object and its active state.
    struct Panel {
        const char* name;
        const engine::Component* component;
        bool shown;
    };
    // AdPanel, ShopPanel and StackDeliveryUI are represented by their transforms. The reference is
    // tested before it is followed, so an unset one becomes a null row that the loop reports by
    // name.
    const Panel panels[] = {
        {"Message", ui->Message(), true}, // transparent until a line is logged
        {"InteractMessage", ui->InteractMessage(), false},
        {"PriceCustomizer", ui->PriceCustomizer(), false},
        {"PCMonitor", ui->PCMonitor(), false},
        {"CashRegister", ui->CashRegister(), false},
        {"PaymentTerminal", ui->PaymentTerminal(), false},
        {"SummaryScreen", ui->SummaryScreen(), false},
        {"SkipDialog", ui->SkipDialog(), false},
        {"VirtualKeyboard", ui->VirtualKeyboard(), false},
        {"BoxInfo", ui->boxInfo.Get(), false},
        {"AdPanel", ui->AdPanel.Get() ? &ui->AdPanel->transform() : nullptr, false},
        {"ShopPanel", ui->ShopPanel.Get() ? &ui->ShopPanel->transform() : nullptr, false},
        {"StackDeliveryUI", ui->StackDeliveryUI.Get() ? &ui->StackDeliveryUI->transform() : nullptr,
         false},
        {"InteractButton", ui->interactButton.Get(), false},
        {"PlaceButton", ui->placeButton.Get(), false},
        {"Crosshair", ui->crosshair.Get(), true},
        {"Joystick", ui->joystick.Get(), true},
    };
    for (const Panel& p : panels) {
        // Fatal, since the next line dereferences the component.
        ASSERT_NE(p.component, nullptr) << p.name << " is not wired to the hub";
        // The state in the hierarchy is compared, not the panel's own flag, so a panel under an
        // inactive parent counts as hidden.
        EXPECT_EQ(p.component->gameObject().activeInHierarchy(), p.shown) << p.name;
    }
    ASSERT_NE(ui->chatBubbleTemplate.Get(), nullptr);
    ASSERT_NE(ui->Boost_CustomerText.Get(), nullptr);
    // The expected text is computed from the value the hub holds, so the check follows the scene's
    // number instead of fixing one here.
    EXPECT_EQ(ui->Boost_CustomerText->text(), UIManager::BoostText(ui->Boost_CustomerValue));

    // The panels the store shows work from the scene as it is: the summary appears and
    // hands the skip choice back.
    bool continued = false;
    // The callback ignores its argument: what is tested is that Continue calls back, not which
    // choice it passes.
    ui->SummaryScreen()->Show(SummaryData(engine::Decimal(0)), [&](bool) { continued = true; });
    EXPECT_TRUE(ui->SummaryScreen()->gameObject().activeInHierarchy());
    ui->SummaryScreen()->Continue(false);
    EXPECT_TRUE(continued);
    ui->Message()->Log("hello");
    // The message panel starts transparent, so the line needs some frames to appear; after 45 it
    // must be nearly opaque and not yet fading away.
    scene.harness.Step(45);
    EXPECT_GT(ui->Message()->canvasGroup()->alpha(), 0.9f);
}

TEST_F(StoreSceneTest, StartingFurnitureStandsApartInsideTheStore) {
    // The positions in this list matter: boxes[i] below is the box of pieces[i]. That holds
    // because the loop adds one box per piece and a missing collider ends the test instead of
    // skipping the piece.
    const std::vector<Furniture*> pieces = engine::FindObjectsOfType<Furniture>();
    // A multiset keeps duplicates, so count() gives the number of pieces of a kind.
    std::multiset<std::string> kinds;
    std::vector<engine::Bounds> boxes;
    for (const Furniture* piece : pieces) {
        kinds.insert(piece->Name());
        const engine::Collider* collider = piece->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << piece->gameObject().GetName();
        const engine::Bounds b = collider->bounds();
        // The two opposite corners of the box stand for the whole piece; its centre alone would
        // miss a piece that sticks out through a wall.
        EXPECT_TRUE(store->IsWithinStore(b.min()) && store->IsWithinStore(b.max()))
            << piece->gameObject().GetName() << " reaches out of the store";
        // Compares with the earlier pieces alone, so each pair is tested once and no piece against
        // itself: the third piece meets the first and second, and its own box is added afterwards.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_FALSE(Overlap(b, boxes[i])) << piece->gameObject().GetName() << " stands inside "
                                               << pieces[i]->gameObject().GetName();
        boxes.push_back(b);
    }
    // Lower bounds, so furniture can be added to the scene without changing the test, while
    // removing a needed kind fails it.
    EXPECT_GE(kinds.count("Shelving Unit"), 4u);
    EXPECT_GE(kinds.count("Fridge"), 1u);
    EXPECT_GE(kinds.count("Chest Freezer"), 1u);
}

TEST_F(StoreSceneTest, PlacesLieWhereTheStoreExpectsThem) {
    ASSERT_NE(store->DeliveryPoint(), nullptr);
    ASSERT_NE(store->BettelPassPoint(), nullptr);
    ASSERT_NE(store->checkoutCounter.Get(), nullptr);
    EXPECT_TRUE(store->IsWithinStore(store->DeliveryPoint()->position()));
    EXPECT_TRUE(store->IsWithinStore(store->BettelPassPoint()->position()));
    EXPECT_TRUE(store->IsWithinStore(store->checkoutCounter->transform().position()));
    // Without these minimums an empty list would let the loop over the spawn points pass with
    // nothing checked.
    ASSERT_GE(store->spawnPoints.size(), 1u);
    ASSERT_GE(store->customerTemplates.size(), 1u);
    for (const auto& point : store->spawnPoints) {
        ASSERT_NE(point.Get(), nullptr);
        // The opposite of the checks above: customers have to start outside, or the walk through
        // the doorway would not be needed.
        EXPECT_FALSE(store->IsWithinStore(point->position())) << point->gameObject().GetName();
    }
    // The whole checkout line stays inside the store and off the furniture.
    for (int n = 0; n < 6; ++n) {
        // GetQueuePosition requires this second result; the test does not look at it.
        engine::Vector3 look;
        const engine::Vector3 place = store->checkoutCounter->GetQueuePosition(n, look);
        EXPECT_TRUE(store->IsWithinStore(place)) << "place " << n;
        engine::NavMeshHit hit;
        // A place counts as walkable when the navmesh has a point within 0.3 of it, so a small
        // offset from the mesh is accepted but a place blocked by furniture is not.
        EXPECT_TRUE(
            engine::NavigationSystem::Of(scene.harness.world).SamplePosition(place, 0.3f, hit))
            << "place " << n << " is not walkable";
    }
}

TEST_F(StoreSceneTest, CustomersWalkFromEverySpawnPointToTheShelvesThroughTheDoorway) {
    engine::NavMeshSurface* surface = Surface();
    ASSERT_NE(surface, nullptr);
    // Checked before any walk, so a navmesh that was not built is reported as such and not as a
    // customer who cannot arrive.
    ASSERT_TRUE(surface->hasNavMesh());
    // The aisle behind the middle shelves and the space in front of the fridges.
    const engine::Vector3 targets[] = {{-1.5f, 0, 3.5f}, {-6.5f, 0, 2.0f}};
    // Every spawn point is tried with both targets, since one blocked aisle or one badly placed
    // point would not show in the other walks.
    for (const auto& point : store->spawnPoints) {
        for (const engine::Vector3& target : targets) {
            std::vector<engine::Vector3> corners;
            engine::Vector3 end;
            ASSERT_TRUE(Walk(point->position(), target, corners, end))
                << "from " << point->gameObject().GetName() << " to " << target.x << ", "
                << target.z;
            EXPECT_TRUE(store->IsWithinStore(end));
            // Arriving means that the path was used up; this adds that it ended at the target and
            // not at some nearby walkable spot.
            EXPECT_LT((end - target).magnitude(), 0.3f);
            // The only way in is the doorway: the path crosses the front wall between the
            // door posts.
            bool throughDoor = false;
            // Goes through the path segment by segment, from corner i - 1 to corner i. With fewer
            // than two corners there is no segment and the check below fails.
            for (std::size_t i = 1; i < corners.size(); ++i) {
                const engine::Vector3 a = corners[i - 1], b = corners[i];
                // The front wall is taken at z = -6.1. A positive product means both ends lie on
                // the same side: z = -10 and -4 give -3.9 * 2.1 < 0, so that segment crosses and
                // is kept.
                if ((a.z + 6.1f) * (b.z + 6.1f) > 0) continue;
                // The share of the segment at which it meets the wall. From z = -10 to -4 it is
                // 3.9 / 6 = 0.65; with x going from 0 to 1, the crossing lies at x = 0.65, between
                // the posts at -1.3 and 1.3.
                const float t = (-6.1f - a.z) / (b.z - a.z);
                const float x = a.x + (b.x - a.x) * t;
                throughDoor = throughDoor || (x > -1.3f && x < 1.3f);
            }
            EXPECT_TRUE(throughDoor) << "from " << point->gameObject().GetName();
        }
    }
}

TEST_F(StoreSceneTest, CustomersComeFromTheTemplatesAndSpawnPointsOnceAShelvingUnitIsFree) {
    // Shelving units join the free set themselves once they validate against the store;
    // until then the test frees one by hand.
    ShelvingUnit* unit = engine::FindObjectOfType<ShelvingUnit>();
    // Fatal, because the unit is dereferenced in the next line.
    ASSERT_NE(unit, nullptr);
    store->RegisterShelvingUnit(*unit);
    // Stops at the first step with a customer in the list, which the spawn point check below
    // relies on: some steps later the customer would have walked away. The wait is limited to 60 *
    // 20 = 1200.
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !store->Customers().empty(); }, 60 * 20));
    const Customer* customer = store->Customers().front().Get();
    ASSERT_NE(customer, nullptr);
    // The search includes the children, so the visible mesh may sit below the customer's root
    // object.
    EXPECT_NE(customer->GetComponentInChildren<engine::MeshRenderer>(), nullptr)
        << "a customer can be seen";
    // It sets off in the frame it appears: a frame's walk away at most.
    bool atSpawnPoint = false;
    for (const auto& point : store->spawnPoints)
        atSpawnPoint = atSpawnPoint ||
                       (customer->transform().position() - point->position()).magnitude() < 0.1f;
    EXPECT_TRUE(atSpawnPoint);
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u)
        << Describe(log().Entries(), engine::LogType::Error);
}

TEST_F(StoreSceneTest, NightSwitchesTheLampsTheSkyAndTheFogTheLampsRenderWith) {
    const auto emitters = engine::FindObjectsOfType<LightEmitter>();
    ASSERT_FALSE(emitters.empty());
    // Collected once from all emitters, so the same lamps are checked by day and again by night.
    std::vector<engine::GameObject*> lamps;
    for (const LightEmitter* emitter : emitters)
        for (const auto& lamp : emitter->lightObjects) {
            ASSERT_NE(lamp.Get(), nullptr);
            // Switching an object on gives no light unless it carries a Light, so each one is
            // checked for it.
            ASSERT_NE(lamp->GetComponent<engine::Light>(), nullptr);
            lamps.push_back(lamp.Get());
        }
    // The glowing panels are drawn with a material the clock switches.
    std::set<const engine::Material*> switched;
    for (const auto& m : clock->emissiveMaterials) switched.insert(m.Get());
    // Counts material slots rather than renderers, so a renderer that uses two switched materials
    // adds two.
    std::size_t glowing = 0;
    for (const engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>())
        for (const engine::Material* m : r->sharedMaterials()) glowing += switched.count(m);
    EXPECT_GE(glowing, 6u) << "the ceiling lamps' panels draw with a switched material";

    // The day state is established first; otherwise lamps that were on from the start would pass
    // the night checks without any switch.
    ASSERT_FALSE(clock->IsNightTime());
    for (const engine::GameObject* lamp : lamps) EXPECT_FALSE(lamp->activeSelf());
    for (const engine::Material* m : switched) EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(engine::RenderSettings::skybox(), clock->DaySkyBox.Get());
    EXPECT_EQ(engine::RenderSettings::fogColor(), clock->dayFogColor);

    clock->SetTime(20, 30);
    // The clock is set directly, then the game runs on for 3.5 seconds before the results of the
    // change are read.
    scene.harness.StepSeconds(3.5);
    ASSERT_TRUE(clock->IsNightTime());
    EXPECT_TRUE(store->IsOpenTime()) << "the store is still open in the evening";
    for (const engine::GameObject* lamp : lamps) EXPECT_TRUE(lamp->activeSelf());
    for (const engine::Material* m : switched) EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(engine::RenderSettings::skybox(), clock->NightSkyBox.Get());
    // If both skies were the same asset, the comparisons by day and by night would hold without a
    // switch; the fog colours are compared below for the same reason.
    EXPECT_NE(clock->NightSkyBox.Get(), clock->DaySkyBox.Get());
    EXPECT_EQ(engine::RenderSettings::fogColor(), clock->nightFogColor);
    EXPECT_NE(clock->nightFogColor, clock->dayFogColor);

    // Materials are shared assets: the next scene must not start with the lamps glowing.
    clock->SetTime(9, 0);
    scene.harness.StepSeconds(3.5);
    for (const engine::Material* m : switched) EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(engine::RenderSettings::skybox(), clock->DaySkyBox.Get());
}

TEST_F(StoreSceneTest, TheDayAndNightIconShowsTheDrawnSunThenTheMoon) {
    // A sprite names its texture by a string, so an empty one would mean that the scene assigned
    // no picture.
    ASSERT_FALSE(store->DayImage.texture.empty());
    ASSERT_FALSE(store->NightImage.texture.empty());
    ASSERT_NE(store->DayNightIcon.Get(), nullptr);
    engine::Image& icon = *store->DayNightIcon;
    EXPECT_EQ(icon.color(), engine::Color::white) << "the pictures show in their own colours";
    // Found the way the screen finds them, before any material has asked for a texture.
    const engine::UiResources& resources = engine::UiSystem::Of(scene.harness.world).resources();
    // Turns a sprite's texture name into the loaded texture; a null result is caught by the two
    // checks below.
    const auto picture = [&](const engine::Sprite& sprite) {
        return resources.Resolve(sprite).texture;
    };
    const auto day = picture(store->DayImage);
    const auto night = picture(store->NightImage);
    ASSERT_NE(day, nullptr) << store->DayImage.texture;
    ASSERT_NE(night, nullptr) << store->NightImage.texture;

    // A yellow sun on a blue disc; a pale moon on a dark one; the corners stay clear.
    const int size = day->width();
    const engine::Color32 sun = day->GetPixel(size / 2, size / 2);
    EXPECT_GT(sun.r, 230);
    EXPECT_GT(sun.g, 190);
    EXPECT_LT(sun.b, 100);
    const engine::Color32 daySky = day->GetPixel(size / 2, size / 10);
    // The channels are widened to int before adding, so a red of 200 gives 260 and does not wrap
    // at 255.
    EXPECT_GT(daySky.b, daySky.r + 60);
    const engine::Color32 nightSky = night->GetPixel(size * 3 / 4, size / 2);
    EXPECT_LT(nightSky.r + nightSky.g + nightSky.b, 200);
    // The moon is sampled left of the centre, at 3/10 of the width, and the dark disc right of it,
    // at 3/4; the centre that shows the sun is not used here.
    const engine::Color32 moon = night->GetPixel(size * 3 / 10, size / 2);
    EXPECT_GT(moon.r + moon.g, 400);
    for (const engine::Texture* t : {day.get(), night.get()}) EXPECT_EQ(t->GetPixel(1, 1).a, 0);

    EXPECT_EQ(icon.sprite().texture, store->DayImage.texture) << "the open day";
    // The end time is taken from the store, so the test still holds when the opening hours change.
    clock->SetTime(store->OpenTime().EndHour, store->OpenTime().EndMinute);
    scene.harness.Step();
    // Confirms the cause before the effect: the icon is expected to change because the day has
    // ended.
    ASSERT_TRUE(store->IsTodayEnded());
    EXPECT_EQ(icon.sprite().texture, store->NightImage.texture) << "the ended day";
}

// The window can lose focus before the first frame has run (another window opens over the
// game while it loads); the save made then keeps the clock the player left.
TEST(StoreRestart, APauseBeforeTheFirstFrameKeepsTheSavedClock) {
    // Outlives the three blocks below, each of which is one run of the game on the same save
    // folder; leaving a block ends that run.
    const testsupport::TempDir dir;
    const std::filesystem::path& folder = dir.Path();
    {
        testsupport::StoreFixture scene(folder);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        // Noon gives 12 * 60 = 720 minutes, the value the later runs look for.
        TimeManager::Instance().SetTime(12, 0);
        DataManager::Instance().SaveGameData();
    }
    {
        testsupport::StoreFixture scene(folder);
        ASSERT_TRUE(scene.LoadStore());
        // Must come before any Step: the case under test is a save made while no frame has run
        // since loading.
        scene.harness.world.RaiseApplicationPause(true); // saves
        scene.harness.world.RaiseApplicationPause(false);
        scene.harness.Step(3);
        // The three frames are too few to move the clock on by a minute, so the total must be
        // exactly the saved 720.
        EXPECT_EQ(TimeManager::Instance().TotalMinutes(), 12 * 60);
        EXPECT_FALSE(StoreManager::Instance().IsTodayEnded());
    }
    {
        testsupport::StoreFixture scene(folder);
        ASSERT_TRUE(scene.LoadStore());
        // Read straight after loading, with no step taken, so it shows what the second run left in
        // the save.
        EXPECT_EQ(DataManager::Instance().Data().TotalMinutes, 12 * 60);
    }
}

} // namespace
