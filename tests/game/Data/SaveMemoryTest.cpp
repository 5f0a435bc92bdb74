// What reading a save costs in memory, measured by counting every allocation of this test
// program: hostile files of several sizes, whatever their counts and lengths claim, never make
// the reader take more than a small multiple of the file, and a large real store reads well
// within it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "engine/serial/NrbfWriter.h"
#include "game/Data/SaveSchema.h"
#include "game/Data/SaveSystem.h"
#include "tests/game/Data/SaveTestSupport.h"

namespace {

// Bytes held through operator new, and the most held since the last Reset. Past the ceiling
// an allocation fails, so a reader that would take gigabytes fails here instead of the machine.
class AllocationMeter {
public:
    static void Note(std::size_t bytes) {
        const std::size_t now = live_.fetch_add(bytes) + bytes;
        std::size_t peak = peak_.load();
        while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
        }
    }
    static void Forget(std::size_t bytes) { live_.fetch_sub(bytes); }
    static bool Refuses(std::size_t bytes) {
        const std::size_t ceiling = ceiling_.load();
        return ceiling != 0 && live_.load() + bytes > ceiling;
    }

    // Measures the peak of `run` above what was held before it.
    static std::size_t Measure(const std::function<void()>& run, std::size_t ceiling) {
        const std::size_t base = live_.load();
        peak_.store(base);
        ceiling_.store(base + ceiling);
        run();
        ceiling_.store(0);
        return peak_.load() - base;
    }

private:
    static inline std::atomic<std::size_t> live_{0};
    static inline std::atomic<std::size_t> peak_{0};
    static inline std::atomic<std::size_t> ceiling_{0};
};

} // namespace

void* operator new(std::size_t size) {
    if (AllocationMeter::Refuses(size)) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    AllocationMeter::Note(::malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    AllocationMeter::Forget(::malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept {
    ::operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    ::operator delete(p);
}

namespace {

using namespace Veltrane::Marlowick;
namespace nrbf = engine::nrbf;
using nrbf::test::Bytes;
using Stream = std::vector<std::uint8_t>;

// Reading may take this many times the file, plus a little for any file at all.
constexpr std::size_t kMemoryPerFileByte = 40;
constexpr std::size_t kBaseMemory = std::size_t(8) << 20;
// Far past the bound, so a reader without one fails fast instead of exhausting the machine.
constexpr std::size_t kCeiling = std::size_t(1) << 30;

struct Outcome {
    std::size_t peak = 0;
    bool read = false;
    std::string error;
};

Outcome Read(const Stream& file) {
    Outcome out;
    out.peak = AllocationMeter::Measure(
        [&] {
            try {
                SaveSystem::Deserialize(file);
                out.read = true;
            } catch (const SaveFormatError& e) {
                out.error = e.what();
            } catch (const std::bad_alloc&) {
                out.error = "out of memory";
            }
        },
        kCeiling);
    return out;
}

// An object array that claims every slot an int counts, filled by `fill` up to about `size`
// bytes.
Stream HugeArray(std::size_t size, const std::function<void(Bytes&)>& fill) {
    Bytes b;
    b.Header().U8(0x10).I32(1).I32(0x7FFFFFFF);
    while (b.data.size() < size) fill(b);
    b.End();
    return b.data;
}

// A class record of about size / 5 Boolean members, all of them named "a".
Stream ManyMembers(std::size_t size) {
    const auto count = static_cast<std::int32_t>(size / 5);
    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("L").U8(0x05).I32(1).Str("C").I32(count);
    for (std::int32_t i = 0; i < count; ++i) b.Str("a");
    for (std::int32_t i = 0; i < count; ++i) b.U8(0x00);
    for (std::int32_t i = 0; i < count; ++i) b.U8(0x01);
    b.I32(2);
    for (std::int32_t i = 0; i < count; ++i) b.U8(0x01);
    b.End();
    return b.data;
}

// A real save whose box names all point at one string of a quarter of the file.
Stream OneStringBehindEveryName(std::size_t size) {
    GameData game = test::LargeStore(0, int(size / 100));
    nrbf::Graph g = SaveSchema::ToGraph(game);
    const nrbf::ObjectRef big = g.AddString(std::string(size / 4, 'x'));
    const nrbf::ClassObject& root = g.ClassAt(g.root);
    const nrbf::ClassObject& list = g.ClassAt(root.Get("<SavedBoxes>k__BackingField").AsRef());
    const nrbf::ArrayObject& items = g.ArrayAt(list.Get("_items").AsRef());
    for (const nrbf::Value& slot : items.elements)
        if (!slot.IsNull()) g.ClassAt(slot.AsRef()).Set("<Name>k__BackingField", big);
    return nrbf::Write(g);
}

Stream OneLongStoreName(std::size_t size) {
    GameData game = test::LargeStore(2, 2);
    game.StoreName = std::string(size, 'n');
    return SaveSystem::Serialize(game);
}

TEST(SaveMemory, HostileFilesStayWithinASmallMultipleOfTheirSize) {
    struct Case {
        const char* name;
        std::function<Stream(std::size_t)> make;
    };
    const Case cases[] = {
        {"one long string", OneLongStoreName},
        {"one string behind every name", OneStringBehindEveryName},
        {"runs of nulls inside a huge array",
         [](std::size_t size) {
             return HugeArray(size, [](Bytes& b) { b.U8(0x0E).I32(0x7FFF); });
         }},
        {"single nulls",
         [](std::size_t size) { return HugeArray(size, [](Bytes& b) { b.U8(0x0A); }); }},
        {"references to one string",
         [](std::size_t size) {
             return HugeArray(size, [first = true](Bytes& b) mutable {
                 if (first)
                     b.U8(0x06).I32(2).Str("s");
                 else
                     b.U8(0x09).I32(2);
                 first = false;
             });
         }},
        {"a byte array as long as the file",
         [](std::size_t size) {
             Bytes b;
             b.Header().U8(0x0F).I32(1).I32(static_cast<std::int32_t>(size)).U8(0x02);
             b.data.resize(b.data.size() + size, 0x2A);
             return b.End().data;
         }},
        {"a class of very many members", ManyMembers},
    };
    for (const std::size_t size :
         {std::size_t(64) << 10, std::size_t(1) << 20, std::size_t(4) << 20}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << size << " bytes");
            const Stream file = c.make(size);
            const Outcome out = Read(file);
            const std::size_t bound = kMemoryPerFileByte * file.size() + kBaseMemory;
            EXPECT_LE(out.peak, bound) << (out.read ? "read" : out.error);
            EXPECT_NE(out.error, "out of memory");
            std::printf("%-36s %8zu bytes: %6.1f times the file%s\n", c.name, file.size(),
                        double(out.peak) / double(file.size()), out.read ? "" : ", refused");
        }
    }
}

TEST(SaveMemory, ALargeStoreReadsWellWithinTheBound) {
    const Stream file = SaveSystem::Serialize(test::LargeStore(1000, 5000));
    const Outcome out = Read(file);
    EXPECT_TRUE(out.read) << out.error;
    EXPECT_LE(out.peak, kMemoryPerFileByte / 2 * file.size() + kBaseMemory);
    std::printf("a large store of %zu bytes takes %.1f times the file\n", file.size(),
                double(out.peak) / double(file.size()));
}

} // namespace
