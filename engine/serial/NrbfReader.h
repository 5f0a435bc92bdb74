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
//  - every count and length is checked against the bytes left before anything is allocated, and
//    null runs may add at most 4 slots per input byte (plus 64K) over the whole stream, so a small
//    file can never ask for a huge array;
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
