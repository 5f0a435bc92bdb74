// A save really killed: a child process writes a large store over an older one and is sent
// SIGKILL at a random moment, hundreds of times. Whatever the moment, the file then holds the
// old game or the new one, never a torn mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "game/Data/SaveSystem.h"
#include "tests/game/Data/SaveTestSupport.h"

namespace {

using namespace Veltrane::Marlowick;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a child that saves `game` to `path` and returns its id once the child is about to
// begin; the child exits by itself when the save is done.
pid_t StartSaving(const GameData& game, const std::filesystem::path& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const char go = 1;
        (void)!::write(ready[1], &go, 1);
        try {
            SaveSystem::SaveFile(game, path);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    if (pid > 0) (void)!::read(ready[0], &go, 1);
    ::close(ready[0]);
    return pid;
}

// What a save takes in a forked child, from its start to its exit: more than the same save in
// the parent (copy-on-write faults, the child's own exit), so it is what the kill moments are
// spread over. The median of a few runs keeps one slow run from setting it.
std::chrono::microseconds ChildSaveTime(const GameData& game, const std::filesystem::path& path) {
    std::vector<std::chrono::microseconds> times;
    for (int run = 0; run < 5; ++run) {
        const auto begin = Clock::now();
        const pid_t child = StartSaving(game, path);
        if (child > 0) ::waitpid(child, nullptr, 0);
        times.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TEST(SaveKill, AKilledSaveLeavesTheOldGameOrTheNewOne) {
    const test::TempDir folder;
    const std::filesystem::path path = folder.Path() / "GameData.dat";
    const GameData oldGame = test::LargeStore(200, 1000, 1);
    const GameData newGame = test::LargeStore(200, 1000, 2);
    const std::vector<std::uint8_t> oldBytes = SaveSystem::Serialize(oldGame);
    const std::vector<std::uint8_t> newBytes = SaveSystem::Serialize(newGame);
    ASSERT_NE(oldBytes, newBytes);

    // How long one save takes here: the kills are spread over a little more than that.
    const std::chrono::microseconds saveTime = ChildSaveTime(newGame, path);
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::int64_t> moment(0, saveTime.count() * 5 / 4 + 50);

    int oldSeen = 0, newSeen = 0;
    const int runs = 200;
    for (int run = 0; run < runs; ++run) {
        // The old game goes down plainly: only what the killed save leaves is under test.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(oldBytes.data()),
                   std::streamsize(oldBytes.size()));
        const pid_t child = StartSaving(newGame, path);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the child's save failed";

        const std::vector<std::uint8_t> bytes = ReadFile(path);
        if (bytes == oldBytes)
            ++oldSeen;
        else if (bytes == newBytes)
            ++newSeen;
        else
            FAIL() << "run " << run << ": a torn file of " << bytes.size() << " bytes";
    }
    // Both outcomes came up, so the kills did land before and after the save took effect.
    EXPECT_GT(oldSeen, runs / 20);
    EXPECT_GT(newSeen, runs / 20);
    std::printf("%d kills: %d left the old game, %d the new one; one save takes %lld us\n", runs,
                oldSeen, newSeen, static_cast<long long>(saveTime.count()));
    // What a killed save leaves behind is never read as the game.
    EXPECT_EQ(SaveSystem::LoadFile(path).has_value(), true);
}

} // namespace
