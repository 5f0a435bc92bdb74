// engine/serial/NrbfGraph.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The object graph of a .NET Remoting Binary Format stream, as plain data. The save binding builds
// one of these and hands it to nrbf::Write; nrbf::Read turns a file back into one. Wire details
// (record ids, library ids, metadata reuse, null runs) never appear here: the writer derives them
// exactly as the runtime's formatter does, so the binding only says what the objects are.
namespace engine::nrbf {

// Thrown for every malformed stream and for asking a read graph for something it does not hold.
// offset is the byte where the problem was found, when there is one.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message);
    FormatError(std::size_t offset, const std::string& message);
    std::optional<std::size_t> Offset() const { return offset_; }

private:
    std::optional<std::size_t> offset_;
};

// Wire values of the format's enumerations, so a cast is the encoding.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* PrimitiveTypeName(PrimitiveType type);
bool IsValidPrimitiveType(std::uint8_t wire);

// One primitive value. bits holds the payload zero-extended: 0/1 for Boolean, the UTF-16 code unit
// for Char, IEEE bit patterns for Single and Double (so NaNs survive), ticks for TimeSpan and the
// raw 64 bits (ticks | kind << 62) for DateTime. A Decimal travels as its invariant text
// ("-12.50", scale kept), which is exactly what the stream stores; engine::Decimal parses it.
//
// Values are kept small, since a stream holds a great many: the decimal text sits behind a shared
// pointer (copies share it; it is never changed in place).
struct PrimitiveValue {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::shared_ptr<const std::string> text; // Decimal only

    static PrimitiveValue Boolean(bool v);
    static PrimitiveValue Byte(std::uint8_t v);
    static PrimitiveValue SByte(std::int8_t v);
    static PrimitiveValue Char(char16_t v);
    static PrimitiveValue Int16(std::int16_t v);
    static PrimitiveValue UInt16(std::uint16_t v);
    static PrimitiveValue Int32(std::int32_t v);
    static PrimitiveValue UInt32(std::uint32_t v);
    static PrimitiveValue Int64(std::int64_t v);
    static PrimitiveValue UInt64(std::uint64_t v);
    static PrimitiveValue Single(float v);
    static PrimitiveValue Double(double v);
    static PrimitiveValue Decimal(std::string invariantText);
    static PrimitiveValue TimeSpan(std::int64_t ticks);
    static PrimitiveValue DateTime(std::uint64_t raw);

    // Each throws FormatError when the value is of another type: a save whose field changed type
    // is a broken save, not something to convert silently.
    bool AsBoolean() const;
    std::uint8_t AsByte() const;
    std::int8_t AsSByte() const;
    char16_t AsChar() const;
    std::int16_t AsInt16() const;
    std::uint16_t AsUInt16() const;
    std::int32_t AsInt32() const;
    std::uint32_t AsUInt32() const;
    std::int64_t AsInt64() const;
    std::uint64_t AsUInt64() const;
    float AsSingle() const;
    double AsDouble() const;
    const std::string& AsDecimal() const;
    std::int64_t AsTimeSpan() const;
    std::uint64_t AsDateTime() const;

    bool operator==(const PrimitiveValue& other) const;

private:
    void Expect(PrimitiveType wanted) const;
};

// A member's (or array element's) declared type as the stream records it.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    std::string library;                            // Class only: the library's full name

    static TypeInfo Primitive(PrimitiveType p);
    static TypeInfo String();
    static TypeInfo Object();
    static TypeInfo SystemClass(std::string className);
    static TypeInfo Class(std::string className, std::string library);
    static TypeInfo ObjectArray();
    static TypeInfo StringArray();
    static TypeInfo PrimitiveArray(PrimitiveType p);

    // Compares only the fields the type uses.
    bool operator==(const TypeInfo& other) const;
};

// Index of an object in Graph::objects.
struct ObjectRef {
    static constexpr std::uint32_t NoIndex = 0xFFFFFFFFu;
    std::uint32_t index = NoIndex;
    bool operator==(const ObjectRef&) const = default;
};

struct ClassObject;

enum class ValueKind : std::uint8_t {
    Unset,     // never given a value: the writer refuses it, so a forgotten member is caught
    Null,      //
    Primitive, // raw in a Primitive slot, a typed primitive record anywhere else
    Ref,       // a class, array or string object of the graph
    Inline,    // a value-type (struct) record written in place, owned by this value
};

// A member or element value. Copies are deep (an inline struct is copied with it).
struct Value {
    ValueKind kind = ValueKind::Unset;
    ObjectRef ref; // next to kind, where it packs into the same word
    PrimitiveValue primitive;
    std::unique_ptr<ClassObject> inlineObject;

    Value();
    Value(PrimitiveValue p);
    Value(ObjectRef r);
    Value(const Value& other);
    Value(Value&&) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&&) noexcept;
    ~Value();

    static Value Null();
    static Value Inline(ClassObject object);

    bool IsNull() const { return kind == ValueKind::Null; }
    // Each throws FormatError when the value is of another kind.
    const PrimitiveValue& AsPrimitive() const;
    ObjectRef AsRef() const;
    const ClassObject& AsInline() const;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

// The layout of a class: shared by all its objects, the way the stream shares it.
struct ClassInfo {
    std::string name;    // full type name, e.g. "System.Collections.Generic.List`1[[...]]"
    std::string library; // library full name; empty for a system class
    std::vector<MemberInfo> members;

    static std::shared_ptr<const ClassInfo> Make(std::string name, std::string library,
                                                 std::vector<MemberInfo> members);
    // -1 when there is no such member.
    int IndexOf(std::string_view member) const;
};

// One object of a class: values match info->members one to one.
struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;

    ClassObject() = default;
    // All values start Unset.
    explicit ClassObject(std::shared_ptr<const ClassInfo> classInfo);

    const std::string& Name() const { return info->name; }
    // Throws std::invalid_argument for a member the class does not have.
    ClassObject& Set(std::string_view member, Value value);
    // nullptr when the class has no such member.
    const Value* Find(std::string_view member) const;
    // Throws FormatError naming the class and member when it is missing.
    const Value& Get(std::string_view member) const;
    const PrimitiveValue& GetPrimitive(std::string_view member) const;
};

// An array of any rank, its slots in row-major order; their count is the product of lengths.
// elements holds the first slots; every slot past them is null. So an array whose tail is one
// long run of nulls (a list's spare capacity, which may be large in a small file) costs nothing
// for that run. Elements of a Primitive element type are Primitive values of that type, all
// stored.
struct ArrayObject {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // offset array types only, one per dimension
    TypeInfo elementType;
    std::vector<Value> elements;

    // The product of lengths.
    std::size_t Length() const;
    // The slot's value: a stored element or null.
    const Value& At(std::size_t slot) const;

    // The common case: T[] with a lower bound of 0, as long as its elements...
    static ArrayObject Single(TypeInfo elementType, std::vector<Value> elements);
    // ...or longer, the rest null.
    static ArrayObject Single(TypeInfo elementType, std::vector<Value> elements,
                              std::int32_t length);
};

struct StringObject {
    std::string value; // UTF-8
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Graph {
    std::vector<Object> objects;
    ObjectRef root;

    // Two AddString calls make two distinct string objects; referring to one ObjectRef from
    // several places makes the stream share it, as the runtime does for the same string instance.
    ObjectRef Add(ClassObject object);
    ObjectRef Add(ArrayObject array);
    ObjectRef AddString(std::string value);

    // Throw FormatError for a ref that is out of range or of another kind.
    const Object& At(ObjectRef ref) const;
    const ClassObject& ClassAt(ObjectRef ref) const;
    ClassObject& ClassAt(ObjectRef ref);
    const ArrayObject& ArrayAt(ObjectRef ref) const;
    ArrayObject& ArrayAt(ObjectRef ref);
    const std::string& StringAt(ObjectRef ref) const;

    // For walking a read graph: nullptr for a Null value, the object for a Ref (or, for
    // FindClass, an Inline value), FormatError for anything else.
    const ClassObject* FindClass(const Value& value) const;
    const ArrayObject* FindArray(const Value& value) const;
    const std::string* FindString(const Value& value) const;
};

} // namespace engine::nrbf
