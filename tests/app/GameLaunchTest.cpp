// Starts the real game binary headless on broken asset folders and shared data folders:
// a start that fails says why, naming the file and the member, and ends with status 1; a
// second game on one data folder is turned away while the first keeps its files.
#include <gtest/gtest.h>

#include "support/RunCommand.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "game/Data/SaveSystem.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::RunCommand;
using testsupport::RunResult;

#ifdef MARLOWICK_GAME_BINARY

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game without a window, in the store, on a data folder, for a number of frames.
std::string GameCommand(const fs::path& dataDir, const fs::path& assets, int frames) {
    return fmt::format("'{}' --headless --scene Store --frames {} --data-dir '{}' --assets '{}'",
                       MARLOWICK_GAME_BINARY, frames, dataDir.string(), assets.string());
}

// A game left running in the background until the test ends it.
class RunningGame final {
public:
    RunningGame(const fs::path& dataDir, const fs::path& log) {
        // exec, so the pid is the game's own and a kill reaches it.
        const std::string command =
            "exec " + GameCommand(dataDir, engine::AssetDatabase::DefaultRoot(), 2000000000) +
            " > '" + log.string() + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (::posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            pid_ = -1;
    }
    ~RunningGame() { Kill(); }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool Started() const { return pid_ > 0; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

class GameLaunch : public ::testing::Test {
protected:
    const testsupport::TempDir dir;
    const fs::path& folder = dir.Path();

    // The shipped assets as links, with some files replaced by the given texts.
    fs::path AssetsWith(const std::map<std::string, std::string>& replaced) {
        const fs::path assets = folder / "assets";
        const fs::path shipped = fs::absolute(engine::AssetDatabase::DefaultRoot());
        fs::create_directories(assets);
        for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
            const fs::path to = assets / entry.path().lexically_relative(shipped);
            if (entry.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(entry.path(), to);
        }
        for (const auto& [file, text] : replaced) {
            fs::remove(assets / file);
            std::ofstream(assets / file, std::ios::binary) << text;
        }
        return assets;
    }

    RunResult Start(const fs::path& assets, int frames = 5) {
        return RunCommand(GameCommand(folder / "data", assets, frames));
    }
};

void ExpectFailedStart(const RunResult& run, const std::vector<std::string>& fragments) {
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const std::string& fragment : fragments)
        EXPECT_NE(run.output.find(fragment), std::string::npos)
            << "\"" << fragment << "\" missing from:\n"
            << run.output;
    EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << run.output;
}

TEST_F(GameLaunch, AStartThatCannotLoadItsSceneSaysWhyAndFails) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"number out of range",
         {{"Scenes/Store.json", R"({"objects": [{"name": "Door", "position": [0, 1e400, 0]}]})"}},
         {"error: Scenes/Store.json: bad JSON: number overflow", "objects[0].position[1]"}},
        {"nested 100,000 deep",
         {{"Scenes/Store.json",
           R"({"objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}},
         {"error: Scenes/Store.json: bad JSON: nested deeper than 128 levels"}},
        {"an unknown component",
         {{"Scenes/Store.json", R"({"objects": [{"components": [{"type": "Doorknob"}]}]})"}},
         {"Scenes/Store.json: ", R"(unknown component type "Doorknob")"}},
        {"an unreadable build list",
         {{"Scenes/BuildList.json", R"({"scenes": ["Store")"}},
         {"Scenes/BuildList.json: bad JSON", "the game cannot start in scene \"Store\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "assets");
        ExpectFailedStart(Start(AssetsWith(c.files)), c.fragments);
        EXPECT_FALSE(fs::exists(folder / "data" / "GameData.dat")) << "nothing to save";
    }
}

TEST_F(GameLaunch, AMissingAssetFolderFailsTheStart) {
    ExpectFailedStart(Start(folder / "no-assets"), {"the assets folder", "does not exist"});
}

// A game missing a product would drop that product's boxes and prices at its next save, so
// a damaged catalogue fails the start and leaves the player's file as it was.
TEST_F(GameLaunch, ADamagedCatalogueAssetFailsTheStartAndKeepsTheSave) {
    const fs::path save = folder / "data" / "GameData.dat";
    ASSERT_EQ(Start(engine::AssetDatabase::DefaultRoot()).exitCode, 0);
    const std::string saved = ReadText(save);
    ASSERT_FALSE(saved.empty());

    std::string bread =
        ReadText(engine::AssetDatabase::DefaultRoot() / "Resources" / "Products" / "Bread.json");
    bread.replace(bread.find("249"), 3, "1e400");
    const RunResult run = Start(AssetsWith({{"Resources/Products/Bread.json", bread}}));
    ExpectFailedStart(
        run, {"Resources/Products/Bread.json: bad JSON: number overflow", "at priceInCents"});
    EXPECT_EQ(ReadText(save), saved) << "the failed start saved over the player's game";
}

TEST_F(GameLaunch, APreferencesPathThatIsAFolderIsReportedAndLeftAlone) {
    fs::create_directories(folder / "data" / "prefs.json" / "kept");
    const RunResult run = Start(engine::AssetDatabase::DefaultRoot());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("prefs.json is not a file"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(folder / "data" / "prefs.json" / "kept"));
    EXPECT_TRUE(fs::exists(folder / "data" / "GameData.dat")) << "the game itself still saves";
}

// The first game holds the folder; a second is turned away without touching its files, and
// once the first is gone (even killed) the folder is free again.
TEST_F(GameLaunch, ASecondGameOnOneDataFolderIsTurnedAway) {
    const fs::path data = folder / "data";
    const fs::path log = folder / "first.log";
    RunningGame first(data, log);
    ASSERT_TRUE(first.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadText(log).find("Marlowick started") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadText(log).find("Marlowick started"), std::string::npos) << ReadText(log);

    const RunResult second = Start(engine::AssetDatabase::DefaultRoot());
    ExpectFailedStart(second, {"another Marlowick is already running on the data folder"});
    EXPECT_EQ(second.output.find("Marlowick started"), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(data / "GameData.dat")) << "the second game saved into the folder";

    first.Kill();
    const RunResult third = Start(engine::AssetDatabase::DefaultRoot());
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(fs::exists(data / "GameData.dat"));
}

// Pairs started at the same moment: each game either runs or is turned away, and the save
// they leave always reads.
TEST_F(GameLaunch, GamesStartedTogetherNeverTearTheSave) {
    const fs::path data = folder / "data";
    const std::string one = GameCommand(data, engine::AssetDatabase::DefaultRoot(), 60);
    for (int pair = 0; pair < 8; ++pair) {
        SCOPED_TRACE(pair);
        const RunResult run =
            RunCommand(fmt::format("({} > '{}/a.log' 2>&1; echo a=$?) & ({} > '{}/b.log' 2>&1; "
                                   "echo b=$?) & wait",
                                   one, folder.string(), one, folder.string()));
        for (const char* name : {"a", "b"}) {
            const std::string log = ReadText(folder / fmt::format("{}.log", name));
            const bool ran = run.output.find(fmt::format("{}=0", name)) != std::string::npos;
            const bool refused =
                run.output.find(fmt::format("{}=1", name)) != std::string::npos &&
                log.find("another Marlowick is already running") != std::string::npos;
            EXPECT_TRUE(ran || refused) << name << ": " << run.output << log;
        }
        EXPECT_NO_THROW(Veltrane::Marlowick::SaveSystem::LoadFile(data / "GameData.dat").value());
    }
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "a temporary file is left: " << entry.path();
}

#else
TEST(GameLaunch, NeedsTheGameBinary) {
    FAIL() << "MARLOWICK_GAME_BINARY is not defined; see tests/app/CMakeLists.txt";
}
#endif

} // namespace
