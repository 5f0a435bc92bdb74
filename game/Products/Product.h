// game/Products/Product.h
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "game/Interfaces/IPurchasable.h"

namespace Veltrane::Marlowick {

class Box;

// Whole units that fit along each axis, counted separately. Their product is the number the
// container holds, so a zero on one axis means that nothing fits.
struct FitCounts {
    std::int32_t x = 0, y = 0, z = 0;
    bool operator==(const FitCounts&) const = default;
};

// One catalogue entry of goods: a data asset in Resources/Products.
class Product final : public engine::DataAsset, public IPurchasable {
public:
    // The numbers matter: ProfitMargin computes the margin from them, so renumbering changes
    // market prices. A value added past 5 would get the lowest margin and the name "Miscellaneous"
    // until both functions know it.
    enum class Category : std::int32_t {
        FoodAndBeverages = 0,
        PersonalCareAndHygiene = 1,
        HouseholdItems = 2,
        HealthAndWellness = 3,
        ElectronicsAndAccessories = 4,
        Miscellaneous = 5,
    };

    std::int32_t ProductID() const { return productId; }
    Category ProductCategory() const { return category; }
    const std::string& Name() const override { return name; }
    const engine::Sprite& Icon() const override { return icon; }
    // Exact conversion from whole cents: 250 gives 2.50.
    engine::Decimal Price() const override { return engine::Decimal::FromCents(priceInCents); }
    std::int32_t OrderTime() const override { return orderTime; }
    std::int32_t SkipValue() const override { return SkipAmount; }
    Veltrane::Marlowick::Section Section() const override { return section; }
    engine::Decimal MarketPrice() const { return CalculateMarketPrice(); }
    engine::Decimal CalculateMarketPrice() const;
    bool HasLicense() const;
    engine::GameObject* Model() const { return model.Get(); }
    Veltrane::Marlowick::Box* Box() const { return box.Get(); }

    // The full size of the model's rendered bounds, zero (with a warning) without one.
    engine::Vector3 Size() const;
    // Rounds down on each axis and gives 0 where either size is not positive.
    FitCounts FitOnContainer(const engine::Vector3& containerSize) const;
    // Units per delivered box; -1 without a box template.
    std::int32_t GetBoxQuantity() const;

    // A fraction of the price, not a percentage: 0.25 for category 0, up to 0.50 for category 5.
    static engine::Decimal ProfitMargin(Category category);
    // "FoodAndBeverages" reads "Food & Beverages".
    static std::string CategoryDisplayName(Category category);
    // The enumerator's own spelling, as a string literal the caller must not free.
    static const char* CategoryName(Category category);

    void Reflect(engine::FieldVisitor& v) override;

    // Catalogue fields, as in the asset files.
    std::int32_t productId = 0;
    Category category = Category::FoodAndBeverages;
    std::string name;
    engine::Sprite icon;
    // Whole cents keep the price exact, where a float would not.
    std::int64_t priceInCents = 0;
    // In seconds: the delivery row shows the default as "00:05".
    std::int32_t orderTime = 5;
    std::int32_t SkipAmount = 5;
    Veltrane::Marlowick::Section section = Veltrane::Marlowick::Section::General;
    engine::Handle<engine::GameObject> model;
    engine::Handle<Veltrane::Marlowick::Box> box;
};

} // namespace Veltrane::Marlowick
