/*
 * Checks the rules on who may include what: a module list parsed into a graph, engine includes
 * held against that graph, game includes held against the wrapped libraries, and the scan that
 * finds include lines on disk. The graph and include checks need no files, since Graph parses a
 * string and From makes up an Include. The scan test writes a small tree under the temp folder and
 * passes what it finds to EngineModuleOf, which ties a path to its module.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IncludeScan.h"
#include "ModuleGraph.h"

using namespace modulecheck;

namespace {

// Faults in the list come back in errors and are not thrown, so a test can parse a bad list and
// look at what was reported; an empty vector means the list was accepted.
ModuleGraph Graph(const std::string& text, std::vector<std::string>& errors) {
    std::istringstream in(text);
    return ModuleGraph::Parse(in, errors);
}

Include From(const std::string& file, const std::string& target, bool angled = false) {
    return {file, 1, angled, target};
}

// One module a line, its name before the colon and what it uses after it. Here ui reaches math
// through core.
const std::string threeModules = "math:\ncore:math\nui:core\n";

} // namespace

TEST(ModuleGraph, AModuleMayOnlyUseOneDeclaredBeforeIt) {
    struct Case {
        std::string list;
        bool valid;
    };
    const Case cases[] = {
        {threeModules, true},
        {"core:math\nmath:\n", false}, // used before it is declared
        {"math:math\n", false},        // uses itself
        {"math:\ncore:physics\n", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        Graph(c.list, errors);
        EXPECT_EQ(errors.empty(), c.valid) << c.list;
    }
}

TEST(ModuleGraph, UsesAreTransitiveAndPointDown) {
    std::vector<std::string> errors;
    const ModuleGraph graph = Graph(threeModules, errors);
    EXPECT_TRUE(graph.MayUse("ui", "math"));
    // A module may include its own files, though its line in the list must not name itself:
    // math:math is an error above.
    EXPECT_TRUE(graph.MayUse("core", "core"));
    EXPECT_FALSE(graph.MayUse("math", "core"));
    EXPECT_FALSE(graph.MayUse("core", "ui"));
}

TEST(ModuleGraph, ChecksEachEngineInclude) {
    struct Case {
        Include include;
        std::string fault;
    };
    const Case cases[] = {
        {From("engine/ui/Button.h", "engine/core/Object.h"), ""},
        {From("engine/ui/Button.cpp", "engine/math/Vector2.h"), ""}, // a use of a use
        {From("engine/ui/Button.cpp", "engine/ui/Button.h"), ""},
        {From("engine/core/Object.h", "string", true), ""},
        {From("engine/core/Object.h", "engine/ui/Button.h"), "does not use ui"},
        {From("engine/audio/Clip.h", "engine/core/Object.h"), "not a declared module"},
    };
    std::vector<std::string> errors;
    const ModuleGraph graph = Graph(threeModules, errors);
    for (const auto& c : cases) {
        const auto faults = CheckEngine(graph, {c.include});
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << c.include.file << " " << c.include.target;
        } else {
            ASSERT_FALSE(faults.empty()) << c.include.file << " " << c.include.target;
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
    }
}

TEST(ModuleGraph, ReportsACycleAmongIncludes) {
    std::vector<std::string> errors;
    const ModuleGraph graph = Graph(threeModules, errors);
    // The include from core up to ui is a fault in its own right, so the cycle is looked for at
    // the back of the list.
    const auto faults = CheckEngine(graph, {From("engine/core/A.h", "engine/ui/B.h"),
                                            From("engine/ui/B.h", "engine/core/A.h")});
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.back(), "the engine's includes form a cycle: core -> ui -> core");
    // The reported path starts at b: a leads into the cycle but is not on it.
    EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}), "b -> c -> b");
    // c is reached both from a and through b, which is a shared target and no cycle.
    EXPECT_EQ(FindCycle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
}

TEST(ModuleGraph, GameCodeMayNotIncludeAWrappedLibrary) {
    struct Case {
        std::string target;
        bool angled;
        bool wrapped;
    };
    const Case cases[] = {
        {"SDL.h", true, true},
        {"SDL_mixer.h", true, true},
        {"btBulletDynamicsCommon.h", true, true},
        {"recastnavigation/DetourNavMesh.h", true, true},
        {"imgui.h", true, true},
        {"GL/gl.h", true, true},
        {"nlohmann/json.hpp", true, true},
        {"openssl/sha.h", true, true},
        {"curl/curl.h", true, true},
        {"fmt/format.h", true, false},
        {"glm/vec3.hpp", true, false},
        {"string", true, false},
        {"unistd.h", true, false},
        {"engine/ui/Button.h", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckWrapped({From("game/Store/StoreManager.cpp", c.target, c.angled)}).size(),
                  c.wrapped ? 1u : 0u)
            << c.target;
}

TEST(IncludeScan, FindsEveryIncludeLineAndItsModule) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "modulecheck_scan";
    fs::remove_all(root);
    fs::create_directories(root / "engine/ui");
    std::ofstream(root / "engine/ui/Button.h") << "#pragma once\n"
                                                  "#include <string>\n"
                                                  "  #  include \"engine/core/Object.h\"\n"
                                                  "// #include is only text here\n";
    std::ofstream(root / "engine/ui/notes.txt") << "#include <SDL.h>\n";
    // Two results are due: notes.txt is passed over although it holds an include, the
    // commented-out line does not count, and spaces around the # do no harm.
    const auto includes = ScanIncludes(root, "engine");
    // Removed before the assertions, because a failing ASSERT returns from the test and would
    // leave the folder behind.
    fs::remove_all(root);
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].target, "string");
    EXPECT_TRUE(includes[0].angled);
    EXPECT_EQ(includes[1].target, "engine/core/Object.h");
    EXPECT_EQ(includes[1].line, 3);
    EXPECT_EQ(EngineModuleOf(includes[1].target), "core");
    EXPECT_EQ(EngineModuleOf(includes[1].file.generic_string()), "ui");
    EXPECT_EQ(EngineModuleOf("engine/ui/Button.h"), "ui");
    EXPECT_EQ(EngineModuleOf("game/UI/Message.h"), "");
}
