/*
 * Builds and queries an in-memory object graph, with a type check on every typed read. Primitives
 * are packed into 64 bits under a type tag, and a Value holds a primitive, a reference, a null or
 * an owned struct. Objects live in Graph::objects and point at one another by index, so cycles
 * need no special ownership. A layout made by ClassInfo::Make comes first, then ClassObjects sized
 * from it, then Set by member name. Failed reads throw FormatError, while misuse when building
 * through Set or ArrayObject::Single throws std::invalid_argument.
 */
#include "engine/serial/NrbfGraph.h"

#include <bit>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>

namespace engine::nrbf {

// Leaves offset_ empty, which tells a caller of Offset() that the problem has no place in a byte
// stream.
FormatError::FormatError(const std::string& message) : std::runtime_error("nrbf: " + message) {}

// The offset goes into the text for people and into offset_ for code, so a handler need not parse
// the message.
FormatError::FormatError(std::size_t offset, const std::string& message)
    : std::runtime_error(fmt::format("nrbf: {} (at byte {})", message, offset)), offset_(offset) {}

// The switch has no default so that the compiler can warn when an enumerator is added; a value
// cast from outside the enumeration falls through to "?".
const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    return "?";
}

// The range has a hole at 4, where PrimitiveType has no enumerator. A byte must pass this test
// before it is cast: 5 becomes Decimal, while 0, 4 and 17 are refused.
bool IsValidPrimitiveType(std::uint8_t wire) {
    return wire >= 1 && wire <= 16 && wire != 4;
}

// ---- PrimitiveValue ----

namespace {

// Shared by all the factories below. text stays null here, and Decimal fills it in afterwards.
PrimitiveValue Make(PrimitiveType type, std::uint64_t bits) {
    PrimitiveValue v;
    v.type = type;
    v.bits = bits;
    return v;
}

} // namespace

PrimitiveValue PrimitiveValue::Boolean(bool v) {
    return Make(PrimitiveType::Boolean, v ? 1 : 0);
}
PrimitiveValue PrimitiveValue::Byte(std::uint8_t v) {
    return Make(PrimitiveType::Byte, v);
}
PrimitiveValue PrimitiveValue::SByte(std::int8_t v) {
    // Casting to the unsigned type of the same width first stops sign extension: -1 is stored as
    // 0xFF, not as sixty-four set bits. The signed factories below follow the same rule, which
    // keeps bits zero-extended and comparable.
    return Make(PrimitiveType::SByte, static_cast<std::uint8_t>(v));
}
PrimitiveValue PrimitiveValue::Char(char16_t v) {
    return Make(PrimitiveType::Char, v);
}
PrimitiveValue PrimitiveValue::Int16(std::int16_t v) {
    return Make(PrimitiveType::Int16, static_cast<std::uint16_t>(v));
}
PrimitiveValue PrimitiveValue::UInt16(std::uint16_t v) {
    return Make(PrimitiveType::UInt16, v);
}
PrimitiveValue PrimitiveValue::Int32(std::int32_t v) {
    // For example, -2 is stored as 0xFFFFFFFE with the upper half zero.
    return Make(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}
PrimitiveValue PrimitiveValue::UInt32(std::uint32_t v) {
    return Make(PrimitiveType::UInt32, v);
}
PrimitiveValue PrimitiveValue::Int64(std::int64_t v) {
    return Make(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
}
PrimitiveValue PrimitiveValue::UInt64(std::uint64_t v) {
    return Make(PrimitiveType::UInt64, v);
}
PrimitiveValue PrimitiveValue::Single(float v) {
    // Copies the bit pattern instead of converting the number, so 1.0f is stored as 0x3F800000 and
    // not as 1.
    return Make(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}
PrimitiveValue PrimitiveValue::Double(double v) {
    return Make(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}
PrimitiveValue PrimitiveValue::Decimal(std::string invariantText) {
    // bits has no meaning for a Decimal and stays 0; equality therefore has to look at the text.
    PrimitiveValue v = Make(PrimitiveType::Decimal, 0);
    v.text = std::make_shared<const std::string>(std::move(invariantText));
    return v;
}
PrimitiveValue PrimitiveValue::TimeSpan(std::int64_t ticks) {
    return Make(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
PrimitiveValue PrimitiveValue::DateTime(std::uint64_t raw) {
    return Make(PrimitiveType::DateTime, raw);
}

// Every As method calls this before it touches bits, because the same bits mean different things
// under different types. There is no widening: an Int16 read with AsInt32 throws.
void PrimitiveValue::Expect(PrimitiveType wanted) const {
    if (type != wanted)
        throw FormatError(fmt::format("expected a {} value, found a {}", PrimitiveTypeName(wanted),
                                      PrimitiveTypeName(type)));
}

bool PrimitiveValue::AsBoolean() const {
    Expect(PrimitiveType::Boolean);
    return bits != 0;
}
std::uint8_t PrimitiveValue::AsByte() const {
    Expect(PrimitiveType::Byte);
    return static_cast<std::uint8_t>(bits);
}
std::int8_t PrimitiveValue::AsSByte() const {
    Expect(PrimitiveType::SByte);
    // Narrowing restores the sign that the factory masked off: 0xFF comes back as -1.
    return static_cast<std::int8_t>(bits);
}
char16_t PrimitiveValue::AsChar() const {
    Expect(PrimitiveType::Char);
    return static_cast<char16_t>(bits);
}
std::int16_t PrimitiveValue::AsInt16() const {
    Expect(PrimitiveType::Int16);
    return static_cast<std::int16_t>(bits);
}
std::uint16_t PrimitiveValue::AsUInt16() const {
    Expect(PrimitiveType::UInt16);
    return static_cast<std::uint16_t>(bits);
}
std::int32_t PrimitiveValue::AsInt32() const {
    Expect(PrimitiveType::Int32);
    // Drops to 32 bits first and then reinterprets the sign, so 0xFFFFFFFE returns as -2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}
std::uint32_t PrimitiveValue::AsUInt32() const {
    Expect(PrimitiveType::UInt32);
    return static_cast<std::uint32_t>(bits);
}
std::int64_t PrimitiveValue::AsInt64() const {
    Expect(PrimitiveType::Int64);
    return static_cast<std::int64_t>(bits);
}
std::uint64_t PrimitiveValue::AsUInt64() const {
    Expect(PrimitiveType::UInt64);
    return bits;
}
float PrimitiveValue::AsSingle() const {
    Expect(PrimitiveType::Single);
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}
double PrimitiveValue::AsDouble() const {
    Expect(PrimitiveType::Double);
    return std::bit_cast<double>(bits);
}
const std::string& PrimitiveValue::AsDecimal() const {
    Expect(PrimitiveType::Decimal);
    // A value whose type was set to Decimal by hand may have no text. The static gives such a
    // value something to return by reference that outlives the call.
    static const std::string none;
    return text ? *text : none;
}
std::int64_t PrimitiveValue::AsTimeSpan() const {
    Expect(PrimitiveType::TimeSpan);
    return static_cast<std::int64_t>(bits);
}
std::uint64_t PrimitiveValue::AsDateTime() const {
    Expect(PrimitiveType::DateTime);
    return bits;
}

// Compares representations, not numbers. Decimals "1.0" and "1.00" differ, 0.0 and -0.0 differ,
// and two NaNs with the same bits are equal. Decimal needs its own branch because the shared text
// pointers may differ for equal text.
bool PrimitiveValue::operator==(const PrimitiveValue& other) const {
    if (type != other.type) return false;
    return type == PrimitiveType::Decimal ? AsDecimal() == other.AsDecimal() : bits == other.bits;
}

// ---- TypeInfo ----

TypeInfo TypeInfo::Primitive(PrimitiveType p) {
    TypeInfo t;
    t.type = BinaryType::Primitive;
    t.primitive = p;
    return t;
}
TypeInfo TypeInfo::String() {
    TypeInfo t;
    t.type = BinaryType::String;
    return t;
}
TypeInfo TypeInfo::Object() {
    // Object is the default type of a TypeInfo, so nothing needs setting.
    return TypeInfo{};
}
TypeInfo TypeInfo::SystemClass(std::string className) {
    TypeInfo t;
    t.type = BinaryType::SystemClass;
    t.className = std::move(className);
    return t;
}
TypeInfo TypeInfo::Class(std::string className, std::string library) {
    TypeInfo t;
    t.type = BinaryType::Class;
    t.className = std::move(className);
    t.library = std::move(library);
    return t;
}
TypeInfo TypeInfo::ObjectArray() {
    TypeInfo t;
    t.type = BinaryType::ObjectArray;
    return t;
}
TypeInfo TypeInfo::StringArray() {
    TypeInfo t;
    t.type = BinaryType::StringArray;
    return t;
}
TypeInfo TypeInfo::PrimitiveArray(PrimitiveType p) {
    TypeInfo t;
    t.type = BinaryType::PrimitiveArray;
    t.primitive = p;
    return t;
}

bool TypeInfo::operator==(const TypeInfo& other) const {
    if (type != other.type) return false;
    switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        return primitive == other.primitive;
    case BinaryType::SystemClass:
        return className == other.className;
    case BinaryType::Class:
        return className == other.className && library == other.library;
    // The remaining types carry no further data, so equal tags already mean equal types.
    default:
        return true;
    }
}

// ---- Value ----

Value::Value() = default;
// Implicit on purpose of use: a PrimitiveValue or an ObjectRef can be passed straight to
// ClassObject::Set or pushed into an element list.
Value::Value(PrimitiveValue p) : kind(ValueKind::Primitive), primitive(std::move(p)) {}
Value::Value(ObjectRef r) : kind(ValueKind::Ref), ref(r) {}
// Copying the inline object copies its values in turn, so nested structs are duplicated all the
// way down. The ClassInfo behind them stays shared.
Value::Value(const Value& other)
    : kind(other.kind), ref(other.ref), primitive(other.primitive),
      inlineObject(other.inlineObject ? std::make_unique<ClassObject>(*other.inlineObject)
                                      : nullptr) {}
// A moved-from Value keeps its kind but loses its inlineObject, so an Inline one must be assigned
// again before it is read.
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value& other) {
    // The full copy is made before the old content is dropped. If copying throws, this value is
    // unchanged, and other may even sit inside the inline object being replaced.
    if (this != &other) *this = Value(other);
    return *this;
}
Value& Value::operator=(Value&&) noexcept = default;
// Defined here and not in the header because unique_ptr needs the complete ClassObject to delete
// it, and the header declares Value before that type is defined.
Value::~Value() = default;

Value Value::Null() {
    Value v;
    v.kind = ValueKind::Null;
    return v;
}

Value Value::Inline(ClassObject object) {
    Value v;
    v.kind = ValueKind::Inline;
    // Setting kind and inlineObject together keeps the rule AsInline depends on: an Inline value
    // owns an object.
    v.inlineObject = std::make_unique<ClassObject>(std::move(object));
    return v;
}

namespace {

const char* KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Unset:
        return "unset";
    case ValueKind::Null:
        return "null";
    case ValueKind::Primitive:
        return "primitive";
    case ValueKind::Ref:
        return "object reference";
    case ValueKind::Inline:
        return "inline struct";
    }
    return "?";
}

// Being noreturn, it lets the accessors below go straight on to their return after the check.
[[noreturn]] void WrongKind(ValueKind wanted, ValueKind found) {
    throw FormatError(
        fmt::format("expected a {} value, found a {} one", KindName(wanted), KindName(found)));
}

} // namespace

const PrimitiveValue& Value::AsPrimitive() const {
    if (kind != ValueKind::Primitive) WrongKind(ValueKind::Primitive, kind);
    return primitive;
}

ObjectRef Value::AsRef() const {
    if (kind != ValueKind::Ref) WrongKind(ValueKind::Ref, kind);
    return ref;
}

const ClassObject& Value::AsInline() const {
    if (kind != ValueKind::Inline) WrongKind(ValueKind::Inline, kind);
    // Dereferences without a null test, relying on kind Inline implying a non-null pointer.
    return *inlineObject;
}

// ---- ClassInfo / ClassObject ----

std::shared_ptr<const ClassInfo> ClassInfo::Make(std::string name, std::string library,
                                                 std::vector<MemberInfo> members) {
    // Filled while still mutable, then handed out as pointer to const, so objects sharing the
    // layout cannot change it under one another.
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    info->members = std::move(members);
    return info;
}

int ClassInfo::IndexOf(std::string_view member) const {
    // A linear search that stops at the first match; if two members share a name, the later one
    // can be reached only by its position in values.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

// info is declared before values and so is initialised first. The size must come from info, since
// classInfo has been moved from by then. A null layout gives an object with no values.
ClassObject::ClassObject(std::shared_ptr<const ClassInfo> classInfo)
    : info(std::move(classInfo)), values(info ? info->members.size() : 0) {}

// Returning the object allows calls to be chained. The slot's declared type is not compared with
// the value given.
ClassObject& ClassObject::Set(std::string_view member, Value value) {
    const int index = info ? info->IndexOf(member) : -1;
    if (index < 0)
        throw std::invalid_argument(
            fmt::format("nrbf: class {} has no member '{}'", info ? info->name : "<none>", member));
    values[static_cast<std::size_t>(index)] = std::move(value);
    return *this;
}

const Value* ClassObject::Find(std::string_view member) const {
    const int index = info ? info->IndexOf(member) : -1;
    // The index comes from info but is used on values, so code that edits values directly must
    // keep both the same length. The pointer lasts only until values is resized.
    return index < 0 ? nullptr : &values[static_cast<std::size_t>(index)];
}

const Value& ClassObject::Get(std::string_view member) const {
    const Value* value = Find(member);
    if (!value)
        throw FormatError(
            fmt::format("class {} has no member '{}'", info ? info->name : "<none>", member));
    return *value;
}

const PrimitiveValue& ClassObject::GetPrimitive(std::string_view member) const {
    try {
        // AsPrimitive knows only the kinds involved, so its error is caught here and rethrown with
        // the class and member in front.
        return Get(member).AsPrimitive();
    } catch (const FormatError& e) {
        throw FormatError(fmt::format("{}.{}: {}", Name(), member, e.what()));
    }
}

// ---- ArrayObject / Graph ----

std::size_t ArrayObject::Length() const {
    // Starting from 1 makes lengths {2, 3} give 6 and any zero dimension give 0. The lengths must
    // not be negative, since the cast would turn them into huge counts.
    std::size_t count = 1;
    for (const std::int32_t length : lengths) count *= static_cast<std::size_t>(length);
    return count;
}

const Value& ArrayObject::At(std::size_t slot) const {
    // One shared null serves the unstored tail. slot is not compared with Length(), so keeping it
    // inside the array is up to the caller.
    static const Value null = Value::Null();
    return slot < elements.size() ? elements[slot] : null;
}

ArrayObject ArrayObject::Single(TypeInfo elementType, std::vector<Value> elements) {
    // The size is taken before the call because elements is moved from in the argument list.
    const auto length = static_cast<std::int32_t>(elements.size());
    return Single(std::move(elementType), std::move(elements), length);
}

ArrayObject ArrayObject::Single(TypeInfo elementType, std::vector<Value> elements,
                                std::int32_t length) {
    // The sign is tested first because a negative length cast to size_t would look large enough.
    // With three elements, length 8 passes and leaves five null slots, while length 2 throws.
    if (length < 0 || static_cast<std::size_t>(length) < elements.size())
        throw std::invalid_argument("an array shorter than its elements");
    ArrayObject array;
    array.lengths = {length};
    array.elementType = std::move(elementType);
    array.elements = std::move(elements);
    return array;
}

ObjectRef Graph::Add(ClassObject object) {
    // The returned index stays valid as the graph grows. References obtained from At or ClassAt do
    // not, since growing the vector may move the objects.
    objects.emplace_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(objects.size() - 1)};
}

ObjectRef Graph::Add(ArrayObject array) {
    objects.emplace_back(std::move(array));
    return ObjectRef{static_cast<std::uint32_t>(objects.size() - 1)};
}

ObjectRef Graph::AddString(std::string value) {
    objects.emplace_back(StringObject{std::move(value)});
    return ObjectRef{static_cast<std::uint32_t>(objects.size() - 1)};
}

const Object& Graph::At(ObjectRef ref) const {
    // Also catches a default ObjectRef, whose index is NoIndex.
    if (ref.index >= objects.size())
        throw FormatError(fmt::format("object reference {} is out of range", ref.index));
    return objects[ref.index];
}

namespace {

template <typename T>
const T& As(const Object& object, const char* what) {
    // The pointer form of get_if yields null on a mismatch, which lets the error be a FormatError
    // instead of bad_variant_access.
    if (const T* typed = std::get_if<T>(&object)) return *typed;
    throw FormatError(fmt::format("expected {} object", what));
}

} // namespace

const ClassObject& Graph::ClassAt(ObjectRef ref) const {
    return As<ClassObject>(At(ref), "a class");
}
ClassObject& Graph::ClassAt(ObjectRef ref) {
    // as_const selects the const overload, without which this would call itself. Casting const
    // away is valid because this graph is not const.
    return const_cast<ClassObject&>(std::as_const(*this).ClassAt(ref));
}
const ArrayObject& Graph::ArrayAt(ObjectRef ref) const {
    return As<ArrayObject>(At(ref), "an array");
}
ArrayObject& Graph::ArrayAt(ObjectRef ref) {
    return const_cast<ArrayObject&>(std::as_const(*this).ArrayAt(ref));
}
const std::string& Graph::StringAt(ObjectRef ref) const {
    return As<StringObject>(At(ref), "a string").value;
}

const ClassObject* Graph::FindClass(const Value& value) const {
    if (value.kind == ValueKind::Null) return nullptr;
    if (value.kind == ValueKind::Inline) return value.inlineObject.get();
    // Unset and Primitive values end up in AsRef, which throws for them. The pointer returned
    // leads into the graph, or into value itself for an inline struct.
    return &ClassAt(value.AsRef());
}

const ArrayObject* Graph::FindArray(const Value& value) const {
    if (value.kind == ValueKind::Null) return nullptr;
    // An Inline value has no special case here, so it fails in AsRef: a struct is never an array.
    return &ArrayAt(value.AsRef());
}

const std::string* Graph::FindString(const Value& value) const {
    if (value.kind == ValueKind::Null) return nullptr;
    return &StringAt(value.AsRef());
}

} // namespace engine::nrbf
