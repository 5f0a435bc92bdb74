/*
 * Wraps a single Int32 or string in a one-object graph and passes it to Write; the way back runs
 * Read and accepts the root only if it has the expected shape. The Int32 travels as a class
 * instance with one primitive member, so writing and checking share the name constants. The Try
 * forms call the throwing ones.
 */
#include "engine/serial/NrbfScalars.h"

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace engine::nrbf {

namespace {

constexpr const char* Int32Class = "System.Int32";
constexpr const char* Int32Member = "m_value";

} // namespace

std::vector<std::uint8_t> SerializeInt32(std::int32_t value) {
    ClassObject boxed(ClassInfo::Make(Int32Class, {},
                                      {{Int32Member, TypeInfo::Primitive(PrimitiveType::Int32)}}));
    boxed.Set(Int32Member, PrimitiveValue::Int32(value));
    Graph graph;
    graph.root = graph.Add(std::move(boxed));
    return Write(graph);
}

std::vector<std::uint8_t> SerializeString(std::string_view utf8) {
    Graph graph;
    graph.root = graph.AddString(std::string(utf8));
    return Write(graph);
}

std::int32_t DeserializeInt32(std::span<const std::uint8_t> bytes) {
    const Graph graph = Read(bytes);
    const Object& root = graph.At(graph.root);
    const auto* boxed = std::get_if<ClassObject>(&root);
    // An empty library marks a system class, so a class of this name from some library is refused.
    // Member count and type are tested because the return below reads values[0] as an Int32
    // unchecked.
    if (!boxed || boxed->info->name != Int32Class || !boxed->info->library.empty() ||
        boxed->info->members.size() != 1 || boxed->info->members[0].name != Int32Member ||
        !(boxed->info->members[0].type == TypeInfo::Primitive(PrimitiveType::Int32)))
        throw FormatError("the stream's root is not a boxed Int32");
    return boxed->values[0].AsPrimitive().AsInt32();
}

std::string DeserializeString(std::span<const std::uint8_t> bytes) {
    const Graph graph = Read(bytes);
    const auto* text = std::get_if<StringObject>(&graph.At(graph.root));
    if (!text) throw FormatError("the stream's root is not a string");
    return text->value;
}

std::optional<std::int32_t> TryDeserializeInt32(std::span<const std::uint8_t> bytes) {
    // Other exceptions, such as std::bad_alloc, still reach the caller.
    try {
        return DeserializeInt32(bytes);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::optional<std::string> TryDeserializeString(std::span<const std::uint8_t> bytes) {
    try {
        return DeserializeString(bytes);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

} // namespace engine::nrbf
