/*
 * Feeds a table of broken files to the asset database, as scenes or as assets, and checks that
 * loading fails with a LoadError whose text points to the fault. The table drives one
 * parameterized test, and each row becomes a case with its own name. That test counts objects,
 * roots, loaded files and live markers before the load and compares them afterwards, so a failure
 * that leaves something behind is caught too. The last test loads a broken file twice to show that
 * the failure is not remembered.
 */
#include "AssetTestSupport.h"

namespace assettest {
namespace {

// Picks the call a row goes through: Scene uses BuildScene, Asset uses Load. Errors/Missing has a
// row for both, since either must report the missing file.
enum class As { Scene, Asset };

struct ErrorCase {
    const char* path;
    As as;
    // Each fragment must occur somewhere in the message; their order is not checked, so a row
    // lists just the parts its error has.
    std::vector<std::string> fragments; // file, object path, component, field, cause
};

// GoogleTest finds this by argument-dependent lookup and prints the path for a failing case
// instead of the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.path;
}

// The trailing ": " in a fragment pins the end of a name: "Store: " does not occur in "Store/Door:
// ", so an error that names just the child fails a row that expects the parent.
const ErrorCase errorCases[] = {
    {"Errors/UnknownType",
     As::Scene,
     {"Errors/UnknownType.json: ", "Store/Door: ", R"(unknown component type "Doorknob")"}},
    {"Errors/UnknownField",
     As::Scene,
     {"Errors/UnknownField.json: ", "Store/Door: ", "Marker: ", R"(unknown field "valeu")"}},
    {"Errors/UnknownMember",
     As::Asset,
     {"Errors/UnknownMember.json: ", "Cart/Wheel: ", R"(unknown member "colour")"}},
    {"Errors/DanglingRef",
     As::Scene,
     {"Errors/DanglingRef.json: ", "Store/Door: ", "Marker: target: ", "dangling", R"("nowhere")"}},
    {"Errors/WrongType",
     As::Scene,
     {"Errors/WrongType.json: ", "Store/Door: ", "Marker: value: ", "expected a whole number",
      R"("three")"}},
    {"Errors/WrongRefType",
     As::Scene,
     {"Errors/WrongRefType.json: ", "Store: ", "Marker: peer: ", "wrong type"}},
    {"Errors/DuplicateId",
     As::Scene,
     {"Errors/DuplicateId.json: ", "Store/Back Door: ", R"(duplicate id "door")", "Store/Door"}},
    {"Errors/BadJson", As::Scene, {"Errors/BadJson.json: ", "bad JSON", "line 1"}},
    {"Errors/Missing", As::Scene, {"Errors/Missing.json: ", "missing file"}},
    {"Errors/Missing", As::Asset, {"Errors/Missing.json: ", "missing file"}},
    {"Errors/BadPosition", As::Asset, {"Errors/BadPosition.json: ", "Crate/Lid: ", "position: "}},
    {"Errors/BadLayer", As::Scene, {"Errors/BadLayer.json: ", "Store: ", "layer: ", "40"}},
    {"Errors/MissingTemplate",
     As::Scene,
     {"Errors/MissingTemplate.json: ", "Store/Templates/Nope: ", "instance: ",
      "Templates/Nope.json: missing file"}},
    {"Errors/BadOverride",
     As::Scene,
     {"Errors/BadOverride.json: ", "Shelf: ", "set: the instance has no ShelfSlot"}},
    {"Errors/BadOverrideField",
     As::Scene,
     {"Errors/BadOverrideField.json: ", "Tall Shelf: ", "ShelfUnit: slots: ", "whole number"}},
    {"Errors/UnknownRefComponent",
     As::Scene,
     {"Errors/UnknownRefComponent.json: ", "Store: ", "Marker: peer: ", "has no ShelfUnit"}},
    {"Errors/NestedBadAsset",
     As::Scene,
     {"Errors/NestedBadAsset.json: ", "Store: ", "Marker: product: ",
      "Errors/BadProduct.json: Product: priceCents: ", "whole number"}},
    {"Errors/UnknownAssetType",
     As::Asset,
     {"Errors/UnknownAssetType.json: ", R"(unknown asset type "Gadget")"}},
    {"Errors/RefInAsset",
     As::Asset,
     {"Errors/RefInAsset.json: ", "Product: substitute: ", "cannot reference objects by id"}},
    {"Errors/CycleA",
     As::Asset,
     {"circular reference", "Errors/CycleA.json -> Errors/CycleB.json -> Errors/CycleA.json"}},
    {"Errors/NotAnAsset", As::Asset, {"Errors/NotAnAsset.json: ", "a scene, not an asset"}},
    {"Errors/BadProduct", As::Scene, {"Errors/BadProduct.json: ", "not a scene"}},
};

class LoadErrorTest : public AssetTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoadErrorTest, NamesTheFileObjectAndFieldAndLeavesNothingBehind) {
    const ErrorCase& c = GetParam();
    // Loaded up front so what the cases load along the way does not move the counts.
    database.LoadTemplate("Templates/Shelf");
    const std::size_t objects = world.ObjectCount();
    const std::size_t roots = world.Roots().size();
    const std::size_t loaded = database.LoadedCount();
    const int markers = Marker::Live();

    std::string message;
    try {
        if (c.as == As::Scene)
            database.BuildScene(c.path);
        else
            database.Load(c.path);
        // ADD_FAILURE records the failure without leaving the test. The message then stays empty,
        // so the fragment checks below fail as well.
        ADD_FAILURE() << c.path << " loaded";
    } catch (const LoadError& e) {
        message = e.what();
    }
    for (const std::string& fragment : c.fragments)
        EXPECT_NE(message.find(fragment), std::string::npos)
            << "\"" << fragment << "\" missing from: " << message;

    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(world.Roots().size(), roots);
    EXPECT_EQ(database.LoadedCount(), loaded);
    // Equal counts could still hide one entry replaced by another, so the failed path itself is
    // looked up.
    EXPECT_FALSE(database.IsLoaded(c.path));
    EXPECT_EQ(Marker::Live(), markers); // the half-built objects are gone, not just hidden
    // An entry here would mean that some component woke although its load failed.
    EXPECT_TRUE(Journal().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, LoadErrorTest, ::testing::ValuesIn(errorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             // Drops the seven characters of "Errors/", because GoogleTest accepts
                             // no slash in a case name.
                             std::string name = std::string(info.param.path).substr(7);
                             // The suffix keeps names unique, as GoogleTest requires: the two
                             // Errors/Missing rows become MissingAsScene and MissingAsAsset.
                             return name + (info.param.as == As::Scene ? "AsScene" : "AsAsset");
                         });

TEST_F(AssetTest, AFailedFileIsReadAgainOnTheNextLoad) {
    const int markers = Marker::Live();
    EXPECT_THROW(database.Load("Errors/UnknownMember"), LoadError);
    EXPECT_THROW(database.Load("Errors/UnknownMember"), LoadError); // not cached as a failure
    EXPECT_EQ(Marker::Live(), markers);
    // A path that leads out through ".." ends in the same exception type as a broken file.
    EXPECT_THROW(database.Load("../outside"), LoadError);
}

} // namespace
} // namespace assettest
