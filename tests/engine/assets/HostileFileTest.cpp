// Files a damaged download or a hand edit could leave in the asset folder. Each must be a
// LoadError naming the file and the member at fault: never a crash, a stack overflow or
// another exception type escaping the readers.
#include "AssetTestSupport.h"

#include <fstream>

#include "support/TempDir.h"

namespace assettest {
namespace {

// Chooses which of the database's three readers is given the file.
enum class As { Scene, Template, Asset };

struct HostileCase {
    // Also becomes part of the GoogleTest test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    As as;
    std::string text;
    // Each must occur somewhere in the error message; their order is not checked.
    std::vector<std::string> fragments;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// A depth of 3 gives [[[]]].
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string NestedChildren(int depth) {
    std::string text = R"({"name": "Leaf"})";
    // Wraps from the inside out. Each pass adds an object and an array, so 1000 passes nest about
    // 2000 levels deep, far past the limit of 128.
    for (int i = 0; i < depth; ++i) text = R"({"name": "Box", "children": [)" + text + "]}";
    return text;
}

// The numbers sit just past different limits: 1e400 is too big for a double, 1e39 fits a double
// but not a float, 4294967296 is 2^32 and would become 0 if cut to 32 bits, and
// 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer.
const HostileCase hostileCases[] = {
    {"NumberPastDoubleInAField",
     As::Scene,
     R"({"objects": [{"name": "Door", "components": [{"type": "Marker", "value": 1e400}]}]})",
     {"Hostile.json: ", "bad JSON", "number overflow", "1e400", "objects[0].components[0].value"}},
    {"NumberPastDoubleInAPosition",
     As::Scene,
     R"({"objects": [{"name": "Door", "position": [0, -1e400, 0]}]})",
     {"Hostile.json: ", "bad JSON", "number overflow", "objects[0].position[1]"}},
    {"NumberPastDoubleInATemplate",
     As::Template,
     R"({"template": {"name": "Crate", "layer": 1e400}})",
     {"Hostile.json: ", "bad JSON", "number overflow", "template.layer"}},
    {"NumberPastDoubleInADataAsset",
     As::Asset,
     R"({"type": "Product", "priceCents": 1e400})",
     {"Hostile.json: ", "bad JSON", "number overflow", "priceCents"}},
    {"WholeNumberPastTheField",
     As::Scene,
     R"({"objects": [{"name": "Door", "components": [{"type": "Marker", "value": 4294967296}]}]})",
     {"Hostile.json: ", "Door: ", "Marker: value: ",
      "expected a whole number from -2147483648 to 2147483647", "4294967296"}},
    {"WholeNumberPastInt64",
     As::Asset,
     R"({"type": "Product", "priceCents": 18446744073709551615})",
     {"Hostile.json: ", "Product: priceCents: ", "expected a whole number",
      "18446744073709551615"}},
    {"FloatPastTheFloatRange",
     As::Template,
     R"({"template": {"name": "Crate", "scale": [1, 1e39, 1]}})",
     {"Hostile.json: ", "Crate: ", "scale: ", "within the range of a float", "1e+39"}},
    {"ArraysNestedTooDeep",
     As::Scene,
     R"({"objects": )" + Nested(100000) + "}",
     {"Hostile.json: ", "bad JSON", "nested deeper than 128 levels", "objects[0][0][0]"}},
    {"ObjectsNestedTooDeep",
     As::Asset,
     R"({"type": "Product", "displayName": )" +
         [] {
             std::string text;
             // Opens 100000 objects, each under the key a, which is why the expected member path
             // reads displayName.a.a.a before it is shortened.
             for (int i = 0; i < 100000; ++i) text += R"({"a": )";
             return text + "1" + std::string(100000, '}');
         }() +
         "}",
     {"Hostile.json: ", "nested deeper than 128 levels", "displayName.a.a.a", "..."}},
    {"ChildrenNestedTooDeep",
     As::Template,
     R"({"template": )" + NestedChildren(1000) + "}",
     {"Hostile.json: ", "nested deeper than 128 levels", "template.children[0].children[0]"}},
    {"TruncatedInsideAComponent",
     As::Scene,
     R"({"objects": [{"name": "Door", "components": [{"type": "Marker", "value": )",
     {"Hostile.json: ", "bad JSON", "line 1", "objects[0].components[0].value"}},
};

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
protected:
    HostileFileTest() { RegisterTestTypes(); }

    // Declared first because root is taken from it and the database works on root; it is also the
    // last to be destroyed.
    const testsupport::TempDir folder;
    const std::filesystem::path root = folder.Path();
    World world;
    ScopedWorld worldScope{world};
    AssetDatabase database{world, root};
    ScopedAssetDatabase databaseScope{database};
};

TEST_P(HostileFileTest, IsALoadErrorNamingTheFileAndTheMember) {
    const HostileCase& c = GetParam();
    std::filesystem::create_directories(root);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the load starts.
    std::ofstream(root / "Hostile.json", std::ios::binary) << c.text;
    // Taken before the load, so the check at the end shows that a half-built scene leaves no
    // objects behind.
    const std::size_t objects = world.ObjectCount();

    std::string message;
    try {
        if (c.as == As::Scene)
            database.BuildScene("Hostile");
        else if (c.as == As::Template)
            database.LoadTemplate("Hostile");
        else
            database.LoadDataAsset("Hostile");
        // Records the failure and carries on. An exception of another type is not caught here, so
        // GoogleTest reports it as a failure of this case.
        ADD_FAILURE() << c.name << " loaded";
    } catch (const LoadError& e) {
        message = e.what();
    }
    for (const std::string& fragment : c.fragments)
        EXPECT_NE(message.find(fragment), std::string::npos)
            << "\"" << fragment << "\" missing from: " << message;
    // Matters most for the deeply nested files, whose full member path would run to hundreds of
    // thousands of characters.
    EXPECT_LT(message.size(), 400u) << "a message a player can read";
    EXPECT_EQ(world.ObjectCount(), objects);
    // A failed load must not leave an entry in the cache.
    EXPECT_FALSE(database.IsLoaded("Hostile"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(hostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AssetTest, AFolderWhereAFileShouldBeIsALoadError) {
    const testsupport::TempDir folder;
    const std::filesystem::path& root = folder.Path();
    // Creates a directory whose name ends in .json, so the path exists but cannot be read as a
    // file.
    std::filesystem::create_directories(root / "Scenes" / "Store.json");
    // A second database on the fixture's world, called directly; the fixture's own one stays the
    // scoped one.
    AssetDatabase folderDatabase(world, root);
    try {
        folderDatabase.BuildScene("Scenes/Store");
        ADD_FAILURE() << "a folder loaded as a scene";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Scenes/Store.json: a folder, not a file"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace assettest
