// engine/assets/JsonFields.h
// The engine's files are JSON: this is where the parser meets the field traits.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/core/Reflect.h"

namespace engine {

using Json = nlohmann::json;

struct JsonDocument::Value {
    Json json;
};

JsonDocument MakeJsonDocument(Json json);
// The document's value; null for an empty document.
const Json& JsonOf(const JsonDocument& document);

// A node of a parsed JSON file as the field traits read it; valid while `node` lives.
FieldValue JsonValue(const Json& node);

// The JSON node a value stands for; `value` must come from JsonValue.
const Json& JsonOf(const FieldValue& value);

// Reads a JSON object into the fields a visitor reports; an unknown member is an error.
void ReadFields(const std::function<void(FieldVisitor&)>& reflect, const Json& object,
                ReadContext& context);

[[noreturn]] void ThrowFieldError(std::string_view what, const Json& value);

} // namespace engine
