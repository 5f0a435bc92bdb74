// soundgen: writes the game's synthesised sounds as WAV files into one folder.
//   soundgen <output folder>
// Every run writes the same bytes, so the build can treat the files as plain outputs.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

namespace {

using namespace soundgen;

// One file to write. `channels` must match the layout `make` returns, since WriteWav puts it in
// the header without checking it against the samples.
struct Sound {
    const char* file;
    int channels;
    std::function<Samples()> make;
};

// Builds the table without rendering anything; each generator runs when main calls `make`. The
// footsteps need lambdas because `make` takes no arguments while Footstep takes a number.
std::vector<Sound> Sounds() {
    return {
        {"click.wav", 1, Click},
        {"beep.wav", 1, Beep},
        {"scanner.wav", 1, Scanner},
        {"coin.wav", 1, Coin},
        {"kaching.wav", 1, Kaching},
        {"bell.wav", 1, Bell},
        {"door_open.wav", 1, DoorOpen},
        {"door_close.wav", 1, DoorClose},
        {"sliding_door.wav", 1, SlidingDoor},
        {"entrance_open.wav", 1, EntranceOpen},
        {"entrance_close.wav", 1, EntranceClose},
        {"drawer_open.wav", 1, DrawerOpen},
        {"drawer_close.wav", 1, DrawerClose},
        {"footstep_1.wav", 1, [] { return Footstep(1); }},
        {"footstep_2.wav", 1, [] { return Footstep(2); }},
        {"footstep_3.wav", 1, [] { return Footstep(3); }},
        {"footstep_4.wav", 1, [] { return Footstep(4); }},
        {"paper.wav", 1, Paper},
        {"levelup.wav", 1, LevelUp},
        {"flip.wav", 1, Flip},
        {"pick.wav", 1, Pick},
        {"draw.wav", 1, Draw},
        {"throw.wav", 1, Throw},
        {"impact.wav", 1, Impact},
        {"trash.wav", 1, Trash},
        {"construction.wav", 1, Construction},
        {"car_engine.wav", 1, CarEngine},
        {"music_day.wav", 2, DayMusic},
        {"music_night.wav", 2, NightMusic},
        {"music_menu.wav", 2, MenuMusic},
    };
}

} // namespace

// Exits with 2 for a wrong argument count, 1 if the folder or a file fails, and 0 once the loop
// completes.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // With `ec` passed in, a file system failure is reported there instead of thrown. A folder
    // that already exists is no error, so the tool can run again over its earlier output.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const Sound& sound : Sounds()) {
        std::string error;
        // Each sound's samples are a temporary that is gone before the next one is made, so the
        // buffers don't pile up. The first failure ends the run and leaves the files already
        // written in place.
        if (!WriteWav(folder / sound.file, sound.make(), sound.channels, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
