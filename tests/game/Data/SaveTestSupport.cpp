/*
 * Builds the games that the save tests work on, the exact bytes one of them must become, and a
 * text form for comparing two games. GoldenGame and GoldenBytes are a pair: the first sets the
 * values, the second writes the same values out record by record without the serializer, so a
 * change to one needs the same change in the other and in the fixture file. NewGame gives the
 * default start, and LargeStore a store of a chosen size filled by arithmetic, so equal arguments
 * give equal stores. Dump prints a game line by line, with the capacities and versions that the
 * format keeps.
 */
#include "tests/game/Data/SaveTestSupport.h"

#include <cstdlib>
#include <stdexcept>

#include <fmt/core.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/TestHarness.h"

namespace Veltrane::Marlowick::test {

namespace {

// Bad text throws, so a typing error in a test cannot turn into some other amount.
engine::Decimal Money(std::string_view text) {
    const auto value = engine::Decimal::Parse(text);
    if (!value) throw std::invalid_argument("bad decimal in a test");
    return *value;
}

// Adds the items one at a time because the growth shows in the file: two Adds leave size 2,
// version 2 and capacity 4, and the golden bytes hold all three numbers.
template <class T>
engine::ManagedList<T> ListOf(std::initializer_list<T> items) {
    engine::ManagedList<T> list;
    for (const T& item : items) list.Add(item);
    return list;
}

Location At(float x, float y, float z) {
    return {x, y, z};
}
Orientation Turn(float x, float y, float z, float w) {
    return {x, y, z, w};
}

// The library names are part of the expected bytes, so they must match to the character. This one
// becomes library 2 and also appears inside the names of the generic lists.
constexpr std::string_view kGameLib =
    "Marlowick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kSetLib =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e";
// Appears only inside the names of generic types. Types of this library are written as system
// classes, which carry no library id, so it gets no library record.
constexpr std::string_view kCoreLib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The "`1" is the number of type arguments. The outer brackets enclose the argument list and the
// inner ones a single argument, whose library name has commas of its own.
std::string ListOfName(std::string_view element) {
    return fmt::format("System.Collections.Generic.List`1[[Veltrane.Marlowick.{}, {}]]", element,
                       kGameLib);
}

} // namespace

GameData GoldenGame() {
    GameData g;
    g.StoreName = "Corner Shop";
    g.PlayerMoney = Money("1520.75");
    g.PlayerPaidMoney = Money("0");
    g.CurrentLevel = 3;
    g.CurrentExperience = 12;

    FurnitureData shelving;
    shelving.FurnitureID = 7;
    shelving.Name = "Shelf";
    // The coordinates are fractions that a 32-bit float holds exactly, so the expected bytes do
    // not depend on rounding.
    shelving.Location = At(1.5f, 0.0f, -2.25f);
    shelving.Orientation = Turn(0.0f, 1.0f, 0.0f, 0.0f);
    // Two shelves, of which the second keeps its zeros. It shows that a default shelf is still
    // written as a full record, number 31 in the bytes.
    shelving.SavedShelves = ListOf<ShelfData>({{}, {}});
    (*shelving.SavedShelves)[0].ProductID = 101;
    (*shelving.SavedShelves)[0].Quantity = 12;

    FurnitureData plant;
    plant.FurnitureID = 20;
    plant.Name = "Plant";
    plant.Location = At(3.0f, 0.0f, 4.0f);
    plant.Orientation = Turn(0.0f, 0.0f, 0.0f, 1.0f);
    // Moving and without shelves, where the first piece is neither, so both forms of each member
    // appear in the bytes.
    plant.WasMoving = true;

    // The optional has to hold a list before anything can be added through it.
    g.SavedFurnitures.emplace();
    g.SavedFurnitures->Add(shelving);
    g.SavedFurnitures->Add(plant);

    BoxData box;
    box.Name = "Box_Small";
    box.Location = At(0.5f, 1.25f, -1.0f);
    box.Orientation = Turn(0.0f, 0.0f, 0.0f, 1.0f);
    box.ProductID = 102;
    box.Quantity = 8;
    box.IsOpen = true;
    g.SavedBoxes = ListOf<BoxData>({box});

    g.CustomPrices = ListOf<CustomPrice>({{101, 250}});
    g.PendingOrdersValue = Money("0");
    g.UnpaidProductsValue = Money("0");
    g.LicensedProducts.emplace();
    // Four ids on purpose: the set has room for three at first, so the fourth makes it grow to 7,
    // the capacity that the bytes state.
    for (const int id : {101, 102, 103, 104}) g.LicensedProducts->Add(id);
    g.ExpansionLevel = 1;
    g.TotalDays = 5;
    g.TotalMinutes = 480;

    // The amount given here becomes PreviousBalance, the first decimal of record 9.
    SummaryData summary(Money("1400"));
    summary.TotalCustomers = 9;
    summary.TotalRevenues = Money("150.75");
    // Keeps its two zeros, which must come out as "30.00" and not as "30".
    summary.TotalSpending = Money("30.00");
    g.CurrentSummary = summary;
    return g;
}

// Ids, in the order the formatter hands them out: the root is 1; libraries take the next id
// when first needed (both before the root's class record: the game's for the root itself,
// System.Core for the set member); then strings and inline structs where they are met, and
// referenced objects as their references are written, breadth-first. Structs get negative ids.
//   1 GameData   2 lib Marlowick   3 lib System.Core   4 "Corner Shop"
//   5 furniture list   6 box list   7 price list   8 set   9 summary
//   10/11/12 the three lists' arrays   13 comparer   14 set elements
//   15 shelving unit   16 plant   17 box   18 price
//   19 "Shelf" -20 -21 its location and rotation   22 its shelf list
//   23 "Plant" -24 -25   26 "Box_Small" -27 -28   29 shelf array   30 31 shelves
// Lists hold capacity 4 (0 -> 4 on the first Add); the set grew 3 -> 7 at its fourth id.
std::vector<std::uint8_t> GoldenBytes() {
    const std::string furnitureList = ListOfName("FurnitureData");
    const std::string boxList = ListOfName("BoxData");
    const std::string priceList = ListOfName("CustomPrice");
    const std::string shelfList = ListOfName("ShelfData");
    const std::string hashSet =
        fmt::format("System.Collections.Generic.HashSet`1[[System.Int32, {}]]", kCoreLib);
    const std::string comparer = fmt::format(
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, {}]]", kCoreLib);
    // The part of a list record after its name: three members, their types (a class, then two
    // primitives), the array's class with library 2, and Int32 twice. No library id closes it,
    // because a list is a system class.
    const auto listMembers = [](Bytes& b, std::string_view arrayClass) {
        b.I32(3).Strs({"_items", "_size", "_version"});
        b.Raw({0x04, 0x00, 0x00}).Str(arrayClass).I32(2).Raw({0x08, 0x08});
    };
    // Writes the full description of the struct: names, three primitives of type Single and the
    // library. The caller must add the three values right after it. It is needed once; later
    // locations name this id instead.
    const auto locationClass = [](Bytes& b, std::int32_t id) {
        b.U8(0x05).I32(id).Str("Veltrane.Marlowick.Location").I32(3);
        b.Strs({"<X>k__BackingField", "<Y>k__BackingField", "<Z>k__BackingField"});
        b.Raw({0x00, 0x00, 0x00, 0x0B, 0x0B, 0x0B}).I32(2);
    };
    // The same for the rotation, with W as the last of four members, so the values that follow
    // must come in the order x, y, z, w.
    const auto orientationClass = [](Bytes& b, std::int32_t id) {
        b.U8(0x05).I32(id).Str("Veltrane.Marlowick.Orientation").I32(4);
        b.Strs({"<X>k__BackingField", "<Y>k__BackingField", "<Z>k__BackingField",
                "<W>k__BackingField"});
        b.Raw({0x00, 0x00, 0x00, 0x00, 0x0B, 0x0B, 0x0B, 0x0B}).I32(2);
    };

    Bytes b;
    // SerializedStreamHeader: root id 1, header id -1, version 1.0
    b.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    // BinaryLibrary records
    b.U8(0x0C).I32(2).Str(kGameLib);
    b.U8(0x0C).I32(3).Str(kSetLib);

    // 1: ClassWithMembersAndTypes GameData, 16 members
    b.U8(0x05).I32(1).Str("Veltrane.Marlowick.GameData").I32(16);
    // The values further down carry no names and are matched to these by position alone, so a
    // member moved here must have its value moved too.
    b.Strs({"<StoreName>k__BackingField", "<PlayerMoney>k__BackingField",
            "<PlayerPaidMoney>k__BackingField", "<CurrentLevel>k__BackingField",
            "<CurrentExperience>k__BackingField", "<SavedFurnitures>k__BackingField",
            "<SavedBoxes>k__BackingField", "<CustomPrices>k__BackingField",
            "<PendingOrdersValue>k__BackingField", "<UnpaidProductsValue>k__BackingField",
            "<LicensedProducts>k__BackingField", "<ExpansionLevel>k__BackingField",
            "<TotalDays>k__BackingField", "<TotalMinutes>k__BackingField",
            "<CurrentSummary>k__BackingField", "<CurrentMission>k__BackingField"});
    // BinaryTypes: String, Primitive x4, SystemClass x3, Primitive x2, Class, Primitive x3,
    // Class x2
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x03, 0x03, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04,
           0x04});
    // Additional infos: Decimal (5) x2, Int32 (8) x2, three list names, Decimal x2, the set in
    // library 3, Int32 x3, the two records in library 2
    b.Raw({0x05, 0x05, 0x08, 0x08}).Strs({furnitureList, boxList, priceList});
    // The set is a class with a library, so its name is followed by the id 3. The three list names
    // above are system classes and have none.
    b.Raw({0x05, 0x05}).Str(hashSet).I32(3).Raw({0x08, 0x08, 0x08});
    b.Str("Veltrane.Marlowick.SummaryData").I32(2).Str("Veltrane.Marlowick.MissionData").I32(2);
    b.I32(2); // library
    // values
    b.U8(0x06).I32(4).Str("Corner Shop"); // BinaryObjectString in place
    b.Strs({"1520.75", "0"});             // decimals as invariant text
    b.I32(3).I32(12);
    // Forward references: the ids are given out here, while the lists themselves follow once the
    // root is complete.
    b.U8(0x09).I32(5).U8(0x09).I32(6).U8(0x09).I32(7); // MemberReference x3
    b.Strs({"0", "0"});
    b.U8(0x09).I32(8);
    // Expansion level, days and minutes, in the order of the names.
    b.I32(1).I32(5).I32(480);
    b.U8(0x09).I32(9);
    b.U8(0x0A); // ObjectNull: no mission

    // 5, 6, 7: SystemClassWithMembersAndTypes lists: _items, _size, _version
    b.U8(0x04).I32(5).Str(furnitureList);
    listMembers(b, "Veltrane.Marlowick.FurnitureData[]");
    // Array 10, then size 2 and version 2, one step of the version for each piece added.
    b.U8(0x09).I32(10).I32(2).I32(2);
    b.U8(0x04).I32(6).Str(boxList);
    listMembers(b, "Veltrane.Marlowick.BoxData[]");
    b.U8(0x09).I32(11).I32(1).I32(1);
    b.U8(0x04).I32(7).Str(priceList);
    listMembers(b, "Veltrane.Marlowick.CustomPrice[]");
    b.U8(0x09).I32(12).I32(1).I32(1);

    // 8: the set, through its own serialization
    b.U8(0x05).I32(8).Str(hashSet).I32(4).Strs({"Version", "Comparer", "Capacity", "Elements"});
    // The types are a primitive, a system class, a primitive and an array of primitives. The extra
    // information follows in the same order: Int32, the comparer's name, Int32, and Int32 as the
    // element type of the array.
    b.Raw({0x00, 0x03, 0x00, 0x07}).U8(0x08).Str(comparer).Raw({0x08, 0x08}).I32(3);
    // Version 4 for four Adds, the comparer as 13, capacity 7, and the ids in array 14.
    b.I32(4).U8(0x09).I32(13).I32(7).U8(0x09).I32(14);

    // 9: SummaryData
    b.U8(0x05).I32(9).Str("Veltrane.Marlowick.SummaryData").I32(4);
    b.Strs({"<TotalCustomers>k__BackingField", "<PreviousBalance>k__BackingField",
            "<TotalRevenues>k__BackingField", "<TotalSpending>k__BackingField"});
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x08, 0x05, 0x05, 0x05}).I32(2);
    // The 9 is the number of customers and not the record's id, which happens to be the same.
    b.I32(9).Strs({"1400", "150.75", "30.00"});

    // 10, 11, 12: BinaryArray, single, rank 1, length 4 (the capacity), of a Class in library 2;
    // the unused slots as one ObjectNullMultiple256
    b.U8(0x07).I32(10).U8(0x00).I32(1).I32(4).U8(0x04).Str("Veltrane.Marlowick.FurnitureData");
    // Starts with the library id that completes the element type. Two references and a run of two
    // nulls then fill the four slots.
    b.I32(2).U8(0x09).I32(15).U8(0x09).I32(16).Raw({0x0D, 0x02});
    b.U8(0x07).I32(11).U8(0x00).I32(1).I32(4).U8(0x04).Str("Veltrane.Marlowick.BoxData");
    // One box and a run of three nulls make up the length of 4; the price array below does the
    // same.
    b.I32(2).U8(0x09).I32(17).Raw({0x0D, 0x03});
    b.U8(0x07).I32(12).U8(0x00).I32(1).I32(4).U8(0x04).Str("Veltrane.Marlowick.CustomPrice");
    b.I32(2).U8(0x09).I32(18).Raw({0x0D, 0x03});

    // 13: the comparer, a system class without members
    b.U8(0x04).I32(13).Str(comparer).I32(0);
    // 14: ArraySinglePrimitive of Int32, the ids in insertion order
    b.U8(0x0F).I32(14).I32(4).U8(0x08).I32(101).I32(102).I32(103).I32(104);

    // 15: the shelving unit
    b.U8(0x05).I32(15).Str("Veltrane.Marlowick.FurnitureData").I32(6);
    b.Strs({"<FurnitureID>k__BackingField", "<Name>k__BackingField", "<Location>k__BackingField",
            "<Orientation>k__BackingField", "<WasMoving>k__BackingField",
            "<SavedShelves>k__BackingField"});
    // Number, string, two structs, Boolean and list. A string needs no extra information, so the
    // Int32 of the first member is followed directly by the two struct names.
    b.Raw({0x00, 0x01, 0x04, 0x04, 0x00, 0x03}).U8(0x08);
    b.Str("Veltrane.Marlowick.Location").I32(2).Str("Veltrane.Marlowick.Orientation").I32(2);
    b.U8(0x01).Str(shelfList).I32(2);
    b.I32(7).U8(0x06).I32(19).Str("Shelf");
    // A struct is written in place where its value belongs, with no reference to it. Its names and
    // types come along because this is the first location in the file.
    locationClass(b, -20);
    b.F32(1.5f).F32(0.0f).F32(-2.25f);
    orientationClass(b, -21);
    b.F32(0.0f).F32(1.0f).F32(0.0f).F32(0.0f);
    // Not moving, then the shelf list. Its id is 22 because the name took 19 and the two structs
    // 20 and 21 before this reference was written.
    b.U8(0x00).U8(0x09).I32(22);

    // 16: the plant reuses 15's class record, its structs those of -20 and -21
    b.U8(0x01).I32(16).I32(15);
    b.I32(20).U8(0x06).I32(23).Str("Plant");
    // The new id, then the id whose names and types apply, then just the values. This works only
    // because -20 was described earlier in the stream.
    b.U8(0x01).I32(-24).I32(-20).F32(3.0f).F32(0.0f).F32(4.0f);
    b.U8(0x01).I32(-25).I32(-21).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f);
    b.U8(0x01).U8(0x0A); // moving, no shelves

    // 17: the box
    b.U8(0x05).I32(17).Str("Veltrane.Marlowick.BoxData").I32(6);
    b.Strs({"<Name>k__BackingField", "<Location>k__BackingField", "<Orientation>k__BackingField",
            "<ProductID>k__BackingField", "<Quantity>k__BackingField", "<IsOpen>k__BackingField"});
    // A string, two structs and three primitives; the last three are given below as Int32, Int32
    // and Boolean.
    b.Raw({0x01, 0x04, 0x04, 0x00, 0x00, 0x00});
    b.Str("Veltrane.Marlowick.Location").I32(2).Str("Veltrane.Marlowick.Orientation").I32(2);
    b.Raw({0x08, 0x08, 0x01}).I32(2);
    b.U8(0x06).I32(26).Str("Box_Small");
    // The box's structs also point back to those of the shelving unit, although they belong to
    // another class: a description holds for the whole stream.
    b.U8(0x01).I32(-27).I32(-20).F32(0.5f).F32(1.25f).F32(-1.0f);
    b.U8(0x01).I32(-28).I32(-21).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f);
    b.I32(102).I32(8).U8(0x01);

    // 18: the custom price, public fields
    b.U8(0x05).I32(18).Str("Veltrane.Marlowick.CustomPrice").I32(2);
    // Plain names, since these are fields and not properties with a backing field. The price is an
    // Int64 (9), so its 250 takes eight bytes.
    b.Strs({"ProductId", "PriceInCents"}).Raw({0x00, 0x00, 0x08, 0x09}).I32(2);
    b.I32(101).I64(250);

    // 22: the shelf list and 29 its array
    b.U8(0x04).I32(22).Str(shelfList);
    listMembers(b, "Veltrane.Marlowick.ShelfData[]");
    // The array is 29 because the plant and the box used 23 to 28 before this list was reached,
    // and the price needed no further id.
    b.U8(0x09).I32(29).I32(2).I32(2);
    b.U8(0x07).I32(29).U8(0x00).I32(1).I32(4).U8(0x04).Str("Veltrane.Marlowick.ShelfData");
    b.I32(2).U8(0x09).I32(30).U8(0x09).I32(31).Raw({0x0D, 0x02});

    // 30, 31: the shelves
    b.U8(0x05).I32(30).Str("Veltrane.Marlowick.ShelfData").I32(2);
    b.Strs({"<ProductID>k__BackingField", "<Quantity>k__BackingField"});
    b.Raw({0x00, 0x00, 0x08, 0x08}).I32(2);
    b.I32(101).I32(12);
    // The second shelf borrows the description of 30. Its two zeros are written out, as the format
    // has no way to leave a member out of a record.
    b.U8(0x01).I32(31).I32(30).I32(0).I32(0);

    b.U8(0x0B); // MessageEnd
    return b.data;
}

// Relative to the working directory, so a test that opens it depends on where it is started.
std::filesystem::path GoldenFile() {
    return "tests/game/Data/fixtures/golden_small.dat";
}

GameData NewGame() {
    // No tuning asset: the code's defaults, which are the shipped new-game values.
    engine::TestHarness harness;
    // The folder does not exist, so no asset can be found there. The order of these objects
    // matters: the database uses the harness's world, and the scope refers to the database, so
    // they must be destroyed in reverse.
    engine::AssetDatabase noAssets(harness.world, "/nonexistent-assets");
    engine::ScopedAssetDatabase scope(noAssets);
    GameData g;
    // Has to run while the scope is alive, so that the lookup meets the empty database.
    g.Initialize();
    return g;
}

// The variant shifts amounts, products and quantities but not the number of pieces, shelves or
// boxes. Two variants thus give games that differ in content and have the same shape.
GameData LargeStore(int pieces, int boxes, int variant) {
    GameData g;
    g.StoreName = "Large Store";
    g.PlayerMoney = engine::Decimal(100000 + variant);
    g.CurrentLevel = 20;
    g.SavedFurnitures.emplace();
    for (int i = 0; i < pieces; ++i) {
        FurnitureData f;
        // Kinds 1 to 7 in turn, with a name that depends on the kind alone, so a thousand pieces
        // have just seven different names.
        f.FurnitureID = 1 + i % 7;
        f.Name = "Furniture " + std::to_string(f.FurnitureID);
        // A grid of 40 pieces to a row; i / 40 is a whole-number division that gives the row.
        // Piece 85 is the sixth of the third row, at x = 5 * 1.5 = 7.5 and z = 2 * 2.0 = 4.
        f.Location = Location(float(i % 40) * 1.5f, 0, float(i / 40) * 2.0f);
        f.Orientation = Orientation(0, 0, 0, 1);
        f.SavedShelves.emplace();
        for (int s = 0; s < 4; ++s) {
            ShelfData shelf;
            // Stays within 1 to 37, the products licensed below. Piece 10, shelf 2 in variant 0
            // gives 42 % 37 + 1 = 6.
            shelf.ProductID = 1 + (i * 4 + s + variant) % 37;
            shelf.Quantity = 1 + (s * 3 + variant) % 20;
            f.SavedShelves->Add(shelf);
        }
        g.SavedFurnitures->Add(std::move(f));
    }
    g.SavedBoxes.emplace();
    for (int i = 0; i < boxes; ++i) {
        BoxData b;
        b.Name = i % 2 ? "LargeBox" : "SmallBox";
        // Rows of 100 boxes stacked upwards: box 250 is at x = 50 * 0.5 = 25 and height 2 * 0.3 =
        // 0.6.
        b.Location = Location(float(i % 100) * 0.5f, float(i / 100) * 0.3f, 1);
        b.Orientation = Orientation(0, 0, 0, 1);
        b.ProductID = 1 + (i + variant) % 37;
        // Runs from 0 to 23, so some boxes are empty.
        b.Quantity = (i + variant) % 24;
        b.IsOpen = i % 3 == 0;
        g.SavedBoxes->Add(std::move(b));
    }
    g.CustomPrices.emplace();
    // Prices for 30 of the 37 products, from 199 to 402 cents in variant 0.
    for (int i = 0; i < 30; ++i) g.CustomPrices->Add({i + 1, 199 + i * 7 + variant});
    g.LicensedProducts.emplace();
    for (int i = 0; i < 37; ++i) g.LicensedProducts->Add(i + 1);
    g.TotalDays = 120 + variant;
    g.TotalMinutes = 600;
    // Takes the money set above, so it has to come after PlayerMoney.
    g.CurrentSummary = SummaryData(g.PlayerMoney);
    g.CurrentMission = MissionData(2);
    return g;
}

std::string Dump(const GameData& d) {
    std::string out;
    const auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
    // The quotes keep three cases apart: an absent text is null, an empty one is "", and a text
    // that reads null has quotes around it.
    const auto text = [](const Text& t) { return t ? fmt::format("\"{}\"", *t) : "null"; };
    const auto where = [](const Location& l, const Orientation& o) {
        // Floats print with as many digits as it takes to read the same value back, so two
        // different coordinates do not look alike in the dump.
        return fmt::format("({} {} {}) ({} {} {} {})", l.X, l.Y, l.Z, o.X, o.Y, o.Z, o.W);
    };
    // Capacity and version are printed because a loaded list must grow and be saved again just as
    // the original would. Comparing the elements alone would miss a loss of either.
    const auto list = [](const auto& l) {
        return l ? fmt::format("list size {} capacity {} version {}", l->Count(), l->Capacity(),
                               l->Version())
                 : std::string("null");
    };
    line(fmt::format("StoreName {}", text(d.StoreName)));
    // ToString keeps the scale, so 30.00 and 30 count as different.
    line(fmt::format("money {} paid {} pending {} unpaid {}", d.PlayerMoney.ToString(),
                     d.PlayerPaidMoney.ToString(), d.PendingOrdersValue.ToString(),
                     d.UnpaidProductsValue.ToString()));
    line(fmt::format("level {} xp {} expansion {} day {} minute {}", d.CurrentLevel,
                     d.CurrentExperience, d.ExpansionLevel, d.TotalDays, d.TotalMinutes));
    line("furniture " + list(d.SavedFurnitures));
    if (d.SavedFurnitures)
        for (const FurnitureData& f : *d.SavedFurnitures) {
            line(fmt::format("  {} {} {} moving {} shelves {}", f.FurnitureID, text(f.Name),
                             where(f.Location, f.Orientation), f.WasMoving, list(f.SavedShelves)));
            if (f.SavedShelves)
                for (const ShelfData& s : *f.SavedShelves)
                    line(fmt::format("    shelf {} x{}", s.ProductID, s.Quantity));
        }
    line("boxes " + list(d.SavedBoxes));
    if (d.SavedBoxes)
        for (const BoxData& b : *d.SavedBoxes)
            line(fmt::format("  {} {} product {} x{} open {}", text(b.Name),
                             where(b.Location, b.Orientation), b.ProductID, b.Quantity, b.IsOpen));
    line("prices " + list(d.CustomPrices));
    if (d.CustomPrices)
        for (const CustomPrice& p : *d.CustomPrices)
            line(fmt::format("  {} {}", p.ProductId, p.PriceInCents));
    if (d.LicensedProducts) {
        std::string ids;
        // In the set's own order and not sorted, so a change of order shows as a difference.
        for (const std::int32_t id : d.LicensedProducts->Elements()) ids += fmt::format(" {}", id);
        line(fmt::format("set capacity {} version {}:{}", d.LicensedProducts->Capacity(),
                         d.LicensedProducts->Version(), ids));
    } else {
        // An absent set has its own line, so it cannot pass for one that is present and empty.
        line("set null");
    }
    if (d.CurrentSummary)
        line(fmt::format("summary {} {} {} {}", d.CurrentSummary->TotalCustomers,
                         d.CurrentSummary->PreviousBalance.ToString(),
                         d.CurrentSummary->TotalRevenues.ToString(),
                         d.CurrentSummary->TotalSpending.ToString()));
    else
        line("summary null");
    if (d.CurrentMission)
        line(fmt::format("mission {} {} {}", d.CurrentMission->MissionID,
                         d.CurrentMission->Progress, d.CurrentMission->IsComplete));
    else
        line("mission null");
    return out;
}

} // namespace Veltrane::Marlowick::test
