// modulecheck: checks the engine's module graph and what game code may include.
//   modulecheck <source root> <module list>
// The module list is the one the build writes from engine/CMakeLists.txt. Prints each fault
// and exits 1 if there is any: an include the declared graph does not allow, a cycle among
// the engine's modules, or game code including a third-party library the engine wraps.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "IncludeScan.h"
#include "ModuleGraph.h"

int main(int argc, char** argv) {
    using namespace modulecheck;
    if (argc != 3) {
        std::fprintf(stderr, "usage: modulecheck <source root> <module list>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::string> errors;
    std::ifstream list(argv[2]);
    if (!list) errors.push_back(std::string("cannot read the module list ") + argv[2]);
    const ModuleGraph graph = ModuleGraph::Parse(list, errors);
    for (const std::string& error : CheckEngine(graph, ScanIncludes(root, "engine")))
        errors.push_back(error);
    for (const char* folder : {"game", "app"})
        for (const std::string& error : CheckWrapped(ScanIncludes(root, folder)))
            errors.push_back(error);
    for (const std::string& error : errors) std::printf("%s\n", error.c_str());
    if (errors.empty()) std::printf("modulecheck: no faults\n");
    return errors.empty() ? 0 : 1;
}
