// engine/serial/NrbfWriter.h
#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

// Writes graph as a complete stream (header through message end), byte for byte as the runtime's
// binary formatter writes the same object graph:
//  - objects go out breadth-first from graph.root in the order first reached; strings and inline
//    structs are written where they are first met, other objects are referenced and queued;
//  - one id counter serves objects, strings, libraries and inline structs (which get negative
//    ids), and, like the formatter's, it also advances when an already-written object is met
//    again, unless it is the very object met last;
//  - a library record goes out right before the record that first needs it: before a class
//    record for the libraries of the class and of its members' values, before an array record
//    for its element type's;
//  - a second object of a class already written (same name, member names and types) becomes a
//    ClassWithId record pointing at the first;
//  - runs of null elements in single-dimension arrays collapse into one null record.
//
// The graph must be well formed; a value that cannot go where it is (an Unset value, a Primitive
// slot without a primitive of its type, a class in a string slot, a bad ref, inline structs nested
// more than 64 deep, ...) throws std::invalid_argument naming the class and member.
std::vector<std::uint8_t> Write(const Graph& graph);

} // namespace engine::nrbf
