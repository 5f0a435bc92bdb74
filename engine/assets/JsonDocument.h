// engine/assets/JsonDocument.h
#pragma once

#include <memory>

namespace engine {

// A parsed asset file, carried from the read to the build (a scene is read in one frame and
// built in the next). What it holds belongs to the JSON library, which only the asset
// module's readers see: JsonFields.h makes one from a value and reads the value back.
class JsonDocument final {
public:
    struct Value;

    JsonDocument();
    explicit JsonDocument(std::unique_ptr<Value> value);
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    const Value* value() const { return value_.get(); }

private:
    std::unique_ptr<Value> value_;
};

} // namespace engine
