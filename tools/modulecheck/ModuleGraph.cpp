/*
 * Checks #include lines against two sets of rules and returns the violations as lines of text.
 * Parsing turns the declared module list into a table of transitive uses, so a permission check is
 * later a single lookup. The engine check turns each include into a pair of modules, tests it
 * against that table and gathers the pairs into a graph, which a depth-first search then examines
 * for a cycle. The check for wrapped libraries needs no graph and looks at header names alone.
 */
#include "ModuleGraph.h"

#include <array>
#include <sstream>
#include <string_view>

namespace modulecheck {

namespace {

std::string Where(const Include& include) {
    return include.file.string() + ":" + std::to_string(include.line) + ": ";
}

// Empty items are dropped, so "a,,b" gives a and b, and an empty list gives nothing. Spaces are
// not trimmed and stay part of a name.
std::vector<std::string> SplitUses(const std::string& list) {
    std::vector<std::string> uses;
    std::istringstream in(list);
    for (std::string use; std::getline(in, use, ',');)
        if (!use.empty()) uses.push_back(use);
    return uses;
}

// Depth-first search with three states: 0 not visited, 1 on the current path, 2 finished without a
// cycle. On success the path is left as it stands, ending in the module that closes the cycle; on
// failure the module is popped, so the caller's path is unchanged.
bool Visit(const std::string& module, const std::map<std::string, std::set<std::string>>& edges,
           std::map<std::string, int>& state, std::vector<std::string>& path) {
    state[module] = 1; // on the current path
    path.push_back(module);
    if (const auto found = edges.find(module); found != edges.end())
        for (const std::string& next : found->second) {
            if (state[next] == 1) {
                path.push_back(next);
                return true;
            }
            if (state[next] == 0 && Visit(next, edges, state, path)) return true;
        }
    state[module] = 2;
    path.pop_back();
    return false;
}

} // namespace

ModuleGraph ModuleGraph::Parse(std::istream& in, std::vector<std::string>& errors) {
    ModuleGraph graph;
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string module = line.substr(0, colon);
        std::set<std::string>& uses = graph.uses_[module];
        for (const std::string& use : SplitUses(line.substr(colon + 1))) {
            const auto declared = graph.uses_.find(use);
            // The module's own entry was created just above, so the lookup alone would accept a
            // self-use; the comparison rejects it.
            if (declared == graph.uses_.end() || use == module) {
                errors.push_back("module " + module + " uses " + use +
                                 ", which is not declared before it");
                continue;
            }
            uses.insert(use);
            // The used module's set is already transitive, so one copy is enough: with b using a,
            // the line "c:b" gives c both b and a.
            uses.insert(declared->second.begin(), declared->second.end());
        }
    }
    return graph;
}

bool ModuleGraph::MayUse(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    const auto found = uses_.find(from);
    return found != uses_.end() && found->second.count(to) != 0;
}

std::string FindCycle(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> state;
    for (const auto& [module, uses] : edges) {
        std::vector<std::string> path;
        if (state[module] == 0 && Visit(module, edges, state, path)) {
            std::string text;
            bool inCycle = false;
            for (const std::string& step : path) {
                // The search may enter the cycle from outside, so the steps before it are skipped:
                // a, b, c, b becomes "b -> c -> b".
                inCycle = inCycle || step == path.back();
                if (inCycle) text += (text.empty() ? "" : " -> ") + step;
            }
            return text;
        }
    }
    return "";
}

std::vector<std::string> CheckEngine(const ModuleGraph& graph,
                                     const std::vector<Include>& includes) {
    std::vector<std::string> errors;
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes) {
        const std::string from = EngineModuleOf(include.file.generic_string());
        const std::string to = EngineModuleOf(include.target);
        if (!graph.Has(from)) {
            errors.push_back(Where(include) + "engine/" + from + " is not a declared module");
            continue;
        }
        if (to.empty() || to == from) continue;
        // Recorded before the permission check, so forbidden includes take part in the cycle
        // search too.
        edges[from].insert(to);
        if (!graph.MayUse(from, to))
            errors.push_back(Where(include) + "includes " + include.target + ", but module " +
                             from + " does not use " + to);
    }
    if (const std::string cycle = FindCycle(edges); !cycle.empty())
        errors.push_back("the engine's includes form a cycle: " + cycle);
    return errors;
}

std::vector<std::string> CheckWrapped(const std::vector<Include>& includes) {
    // The header names of Bullet, SDL2, SDL2_mixer, SDL2_image, Dear ImGui, stb, Recast/Detour,
    // OpenGL, OpenSSL, libcurl, cpp-httplib and the JSON library.
    static constexpr std::array<std::string_view, 16> wrapped{
        "SDL",    "imgui",  "imstb", "stb",  "bt",       "Bullet", "LinearMath/", "recast",
        "Recast", "Detour", "GL/",   "GLES", "openssl/", "curl/",  "httplib",     "nlohmann/"};
    std::vector<std::string> errors;
    for (const Include& include : includes) {
        if (!include.angled) continue;
        // Names match as prefixes, so "GL/" needs the folder while "SDL" also covers SDL_mixer.h.
        // The break keeps it to one error per include.
        for (const std::string_view name : wrapped)
            if (include.target.rfind(name, 0) == 0) {
                errors.push_back(Where(include) + "includes <" + include.target +
                                 ">, a library the engine wraps; use the engine's interface");
                break;
            }
    }
    return errors;
}

} // namespace modulecheck
