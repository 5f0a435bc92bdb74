/*
 * Checks that the static PlayerPrefs calls go to whichever PreferencesStore is installed, and to
 * an in-memory fallback when none is. The installed store is passed by pointer and stays owned by
 * the test. Because that pointer and the fallback's values are shared by the whole process, the
 * fixture resets both around each test.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/PrefsTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The facade's state outlives a test, so every test starts and ends on a clean fallback store.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // Uninstalling comes first. When TearDown runs, a store local to the test body is already
        // destroyed, and DeleteAll must reach the fallback instead of it.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(PlayerPrefsTest, CallsReachTheInstalledStore) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "prefs.json";
    PreferencesStore store(path);
    PlayerPrefs::SetStore(&store);
    EXPECT_EQ(&PlayerPrefs::Store(), &store);

    PlayerPrefs::SetInt("Lives", 3);
    PlayerPrefs::SetFloat("BGM Volume", 0.5f);
    PlayerPrefs::SetString("Name", "Ada");
    EXPECT_EQ(store.GetInt("Lives"), 3);
    EXPECT_EQ(store.GetFloat("BGM Volume"), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Ada");

    store.SetInt("Coins", 10);
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    // Coins holds an int, so reading it as a string gives the default, not "10".
    EXPECT_EQ(PlayerPrefs::GetString("Coins", "default"), "default");
    PlayerPrefs::DeleteKey("Coins");
    EXPECT_FALSE(store.HasKey("Coins"));

    ASSERT_TRUE(PlayerPrefs::Save());
    // A second store on the same path reads from disk, which proves the values left memory.
    EXPECT_EQ(PreferencesStore(path).GetString("Name"), "Ada");
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(PlayerPrefs::Load()); // reload brings back what was saved
    EXPECT_EQ(store.GetInt("Lives"), 3);
}

TEST_F(PlayerPrefsTest, WithoutAStoreTheFacadeKeepsValuesInMemory) {
    EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("BGM Volume", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "Guest"), "Guest");

    PlayerPrefs::SetInt("BGM Volume", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("BGM Volume", 1), 4);
    EXPECT_TRUE(PlayerPrefs::Save());

    // An installed store hides the fallback's values; uninstalling brings them back.
    PreferencesStore other;
    PlayerPrefs::SetStore(&other);
    EXPECT_FALSE(PlayerPrefs::HasKey("BGM Volume"));
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("BGM Volume"), 4);
}

} // namespace
} // namespace engine
