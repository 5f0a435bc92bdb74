/*
 * Plays a whole game from one seed by turning a stream of 64-bit numbers into calls on a
 * PeerStore. Every choice comes from the single state that Next advances, so an added, dropped or
 * reordered draw changes everything after it for that seed. The private Play draws the start
 * values, then one to three days of operations that each end in a save, and last the level,
 * payment and mission members. The small helpers draw one value each and must keep their own inner
 * order too.
 */
#include "tests/peer/RandomStore.h"

#include <bit>
#include <vector>

namespace Veltrane::Marlowick::peer {

namespace {

// Holds characters of one, two, three and four UTF-8 bytes. Text picks by index, so changing the
// order or the number of entries changes the texts of every seed.
constexpr char32_t kCodePoints[] = {
    U'a',  U'b',  U'k',  U'z', U'A', U'Q',  U'0',   U'7',   U' ',   U'_',    U'"',
    U'\\', U'\t', U'\n', 0xE9, 0xD1, 0x3A9, 0x20AC, 0x5546, 0x5E97, 0x1F6D2, 0x1F600,
};

// Each kind here must be known to PeerStore::KindName, which throws for others.
constexpr std::int32_t kKinds[] = {1, 2, 3, 7, 8, 9};
constexpr const char* kBoxTemplates[] = {"Box_Small", "Box_Medium", "Box_Large"};

// U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
// Surrogates and values above 0x10FFFF are not checked for, and the table has none.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

void RandomStore::Play(PeerStore& store, std::uint64_t seed) {
    RandomStore(seed).Play(store);
}

// splitmix64
std::uint64_t RandomStore::Next() {
    // Unsigned arithmetic wraps, as the algorithm needs. Only this step changes the state; z is a
    // scrambled copy, so a seed of 0 works like any other.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Any finite float: an all-ones exponent loses its low bit, so no NaN's payload depends on how a
// runtime moves floats around.
float RandomStore::Float() {
    std::uint32_t bits = std::uint32_t(Next() >> 32);
    // Turns exponent 255 into 254: the bits of infinity, 0x7F800000, become 0x7F000000, which is
    // 2^127.
    if ((bits & 0x7F800000u) == 0x7F800000u) bits &= ~0x00800000u;
    return std::bit_cast<float>(bits);
}

// Up to 2^64 at a scale of 0 to 10, either sign: sums stay far inside the decimal's range.
engine::Decimal RandomStore::Money() {
    const std::uint32_t lo = std::uint32_t(Next());
    // The middle word is drawn only when the coin says so, so one amount uses four or five draws.
    // Without it the coefficient stays below 2^32.
    const std::uint32_t mid = Coin() ? std::uint32_t(Next()) : 0u;
    const std::uint32_t scale = std::uint32_t(Below(11));
    const bool negative = Coin();
    // The flags word has the scale from bit 16 and the sign in bit 31: lo 1250, scale 2 and
    // negative give 0x80020000, which is -12.50.
    return engine::Decimal::FromBits(lo, mid, 0, scale << 16 | (negative ? 0x80000000u : 0u));
}

std::string RandomStore::Text() {
    // 0 to 13 code points, so up to 52 bytes.
    const std::int32_t length = Below(14);
    std::string text;
    for (std::int32_t i = 0; i < length; ++i)
        AppendUtf8(text, kCodePoints[Below(std::int32_t(std::size(kCodePoints)))]);
    return text;
}

Location RandomStore::Where() {
    // One statement per draw fixes the order. As arguments of L the calls could be evaluated in
    // any order, and x, y and z could swap.
    const float x = Float();
    const float y = Float();
    const float z = Float();
    return L(x, y, z);
}

Orientation RandomStore::Turn() {
    const float x = Float();
    const float y = Float();
    const float z = Float();
    const float w = Float();
    return O(x, y, z, w);
}

void RandomStore::Play(PeerStore& store) {
    const std::int32_t licensedCount = Below(20);
    std::vector<std::int32_t> licensed(static_cast<std::size_t>(licensedCount));
    // Ids may repeat, so the set can end up smaller than licensedCount.
    for (std::int32_t& id : licensed) id = Below(500);
    const std::string name = Text();
    const std::int32_t money = Below(100000);
    const std::int32_t minutes = Below(1440);
    store.NewGame(name, money, minutes, licensed);
    GameData& d = store.data;

    const std::int32_t days = 1 + Below(3);
    for (std::int32_t day = 0; day < days; ++day) {
        // The first day uses the summary that NewGame made.
        if (day > 0) store.StartDay(Below(60));
        const std::int32_t operations = Below(12);
        for (std::int32_t i = 0; i < operations; ++i) {
            switch (Below(4)) {
            case 0:
                store.SetPlayerMoney(d.PlayerMoney + Money());
                break;
            case 1:
                store.SetPlayerMoney(d.PlayerMoney - Money());
                break;
            case 2: {
                // Only 40 ids, so repeats are likely and exercise the in-place price change as
                // well as the append.
                const std::int32_t product = Below(40);
                // All 64 bits are used, so prices can be negative or huge.
                const auto cents = std::int64_t(Next());
                store.AddCustomProductPrice(product, cents);
                break;
            }
            default:
                d.LicensedProducts->Add(Below(2000));
                break;
            }
        }
        d.PendingOrdersValue = Money();
        d.UnpaidProductsValue = Money();

        // Each day's save clears the one before. Only the last day's pieces and boxes remain, but
        // a fuller earlier day still shows in the capacities.
        store.BeginSave(Below(1440));
        const std::int32_t pieces = Below(25);
        for (std::int32_t i = 0; i < pieces; ++i) {
            const std::int32_t kind = kKinds[Below(std::int32_t(std::size(kKinds)))];
            const Location at = Where();
            const Orientation turn = Turn();
            const bool moving = Coin();
            if (kind == 7 || kind == 8) {
                store.SaveDecoration(kind, at, turn, moving);
                // Decorations skip the shelf draws entirely, so the kind decides how many numbers
                // a piece uses.
                continue;
            }
            // 0 to 5 shelves; zero still gives the unit an empty list.
            std::vector<ShelfData> shelves(static_cast<std::size_t>(Below(6)));
            for (ShelfData& s : shelves) {
                const std::int32_t product = Below(50);
                const std::int32_t quantity = Below(30);
                s = S(product, quantity);
            }
            store.SaveShelvingUnit(kind, at, turn, moving, shelves);
        }
        const std::int32_t boxes = Below(40);
        for (std::int32_t i = 0; i < boxes; ++i) {
            const char* boxTemplate = kBoxTemplates[Below(std::int32_t(std::size(kBoxTemplates)))];
            const Location at = Where();
            const Orientation turn = Turn();
            const std::int32_t product = Below(50);
            const std::int32_t quantity = Below(30);
            const bool open = Coin();
            store.SaveBox(boxTemplate, at, turn, product, quantity, open);
        }
    }
    d.CurrentLevel = Below(60);
    d.CurrentExperience = Below(100);
    d.ExpansionLevel = Below(5);
    d.PlayerPaidMoney = Money();
    // One game in three has no mission, and then the three draws below are not made.
    if (Below(3) == 0) {
        d.CurrentMission.reset();
    } else {
        d.CurrentMission = MissionData(1 + Below(3));
        d.CurrentMission->Progress = Below(10);
        d.CurrentMission->IsComplete = Coin();
    }
}

} // namespace Veltrane::Marlowick::peer
