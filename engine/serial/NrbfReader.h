// engine/serial/NrbfReader.h
#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <span>

namespace engine::nrbf {

// Parses a complete stream into a graph; anything malformed throws FormatError with the byte
// offset. The reader is strict because its input is a file a player can damage or edit:
//  - the stream must start with the header (version 1.0) and end with the message end record,
//    with nothing after it;
//  - every count and length is checked against the bytes left before anything is allocated;
//    a null run that ends an array is kept as the array's length (ArrayObject::elements), so a
//    list's spare capacity costs nothing, and runs inside an array may add at most 4 slots per
//    input byte (plus 64K) over the whole stream;
//  - the memory the graph takes is booked as it is built and may not pass 32 bytes per input
//    byte (plus 1 MiB), whatever the stream's counts claim;
//  - ids must be unique (objects, inline structs and libraries share one id space), references
//    must name an object that exists (forward references are fine), ClassWithId must name a
//    class record already read, libraries must be defined before use;
//  - inline structs nested more than 64 deep are refused;
//  - record types the runtime's formatter never writes for a plain object graph (the untyped
//    class records, method calls) are refused.
// Objects appear in Graph::objects in the order their records were read; the root is the object
// the header names. Library names are kept as written.
Graph Read(std::span<const std::uint8_t> bytes);

} // namespace engine::nrbf
