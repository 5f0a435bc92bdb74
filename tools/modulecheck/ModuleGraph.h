// tools/modulecheck/ModuleGraph.h
#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "IncludeScan.h"

namespace modulecheck {

// The engine modules as the build declares them: each may use the modules declared before it.
class ModuleGraph {
public:
    // Reads "module:use,use" lines; reports a use of a module not declared above it.
    static ModuleGraph Parse(std::istream& in, std::vector<std::string>& errors);

    bool Has(const std::string& module) const { return uses_.count(module) != 0; }
    // Whether `from` may include `to`: itself, a declared use, or a use of a use.
    bool MayUse(const std::string& from, const std::string& to) const;

private:
    std::map<std::string, std::set<std::string>> uses_; // transitive
};

// A cycle among the modules the includes actually join ("a -> b -> a"), or "" for none.
std::string FindCycle(const std::map<std::string, std::set<std::string>>& edges);

// The errors of the engine's includes against the declared graph, cycles included.
std::vector<std::string> CheckEngine(const ModuleGraph& graph,
                                     const std::vector<Include>& includes);

// The errors of game code that includes a third-party library the engine wraps.
std::vector<std::string> CheckWrapped(const std::vector<Include>& includes);

} // namespace modulecheck
