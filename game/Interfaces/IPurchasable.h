// game/Interfaces/IPurchasable.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Decimal.h"

namespace Veltrane::Marlowick {

// Store section of products and furniture; the names are shown in the listings.
enum class Section : std::int32_t {
    General = 0,
    Shelf = 1,
    Fridge = 2,
    Freezer = 3,
    Rack = 4,
    Decoration = 5
};

const char* SectionName(Section section);

// What the in-store computer can order.
class IPurchasable {
public:
    virtual ~IPurchasable() = default;
    virtual const std::string& Name() const = 0;
    virtual const engine::Sprite& Icon() const = 0;
    virtual engine::Decimal Price() const = 0;
    virtual std::int32_t OrderTime() const = 0;
    virtual std::int32_t SkipValue() const = 0;
    virtual Veltrane::Marlowick::Section Section() const = 0;
};

} // namespace Veltrane::Marlowick
