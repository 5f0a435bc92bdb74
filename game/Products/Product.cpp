/*
 * Works out a product's market price and how many units fill a box, and turns sections and
 * categories into text. The market price is the price plus a margin chosen by category. The box
 * quantity starts from the box's size, counts whole units along each axis of the model's bounds,
 * and multiplies the three counts with a cap at the int range. Missing data gives zero, false or
 * -1 instead of an exception.
 */
#include "game/Products/Product.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "game/Data/DataManager.h"
#include "game/ProductContainer/Box.h"

namespace Veltrane::Marlowick {

const char* SectionName(Section section) {
    switch (section) {
    case Section::General:
        return "General";
    case Section::Shelf:
        return "Shelf";
    case Section::Fridge:
        return "Fridge";
    case Section::Freezer:
        return "Freezer";
    case Section::Rack:
        return "Rack";
    case Section::Decoration:
        return "Decoration";
    }
    // Reached by a value outside the enum, which then reads as General.
    return "General";
}

const char* Product::CategoryName(Category category) {
    switch (category) {
    case Category::FoodAndBeverages:
        return "FoodAndBeverages";
    case Category::PersonalCareAndHygiene:
        return "PersonalCareAndHygiene";
    case Category::HouseholdItems:
        return "HouseholdItems";
    case Category::HealthAndWellness:
        return "HealthAndWellness";
    case Category::ElectronicsAndAccessories:
        return "ElectronicsAndAccessories";
    case Category::Miscellaneous:
        return "Miscellaneous";
    }
    return "Miscellaneous";
}

std::string Product::CategoryDisplayName(Category category) {
    const std::string raw = CategoryName(category);
    std::string spaced;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Puts a space before each capital except the first letter, giving "Food And Beverages".
        // The cast is needed because isupper is undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(raw[i]))) spaced += ' ';
        spaced += raw[i];
    }
    std::string out;
    for (std::size_t i = 0; i < spaced.size();) {
        // Replaces "And" only as a whole word, with a space or the text's edge on both sides, so a
        // longer word beginning with those letters stays whole.
        if (spaced.compare(i, 3, "And") == 0 && (i == 0 || spaced[i - 1] == ' ') &&
            (i + 3 == spaced.size() || spaced[i + 3] == ' ')) {
            out += '&';
            i += 3;
        } else {
            out += spaced[i++];
        }
    }
    return out;
}

engine::Decimal Product::ProfitMargin(Category category) {
    // Exact decimal margins: 0.25 to 0.50 in steps of 0.05, one per category.
    const auto index = static_cast<std::int64_t>(category);
    // Category 2 gives 25 + 10 = 35, and a value outside 0 to 5 falls back to 25.
    const std::int64_t hundredths = index >= 0 && index <= 5 ? 25 + 5 * index : 25;
    // The last argument carries the decimal scale from bit 16 up: a scale of 2 turns 35 into 0.35.
    return engine::Decimal::FromBits(std::uint32_t(hundredths), 0, 0, 2u << 16);
}

engine::Decimal Product::CalculateMarketPrice() const {
    const engine::Decimal price = Price();
    // A price of 2.00 in category 2 becomes 2.00 + 0.70 = 2.70; nothing is rounded here.
    return price + price * ProfitMargin(category);
}

bool Product::HasLicense() const {
    const DataManager* data = DataManager::TryInstance();
    return data && data->Data().LicensedProducts &&
           data->Data().LicensedProducts->Contains(productId);
}

engine::Vector3 Product::Size() const {
    const engine::GameObject* m = model.Get();
    if (!m) {
        engine::Debug::LogWarning("Model is not assigned for product " + name);
        return {};
    }
    const auto* renderer = m->GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Debug::LogWarning("Model has no MeshRenderer for product " + name);
        return {};
    }
    return renderer->bounds().size();
}

FitCounts Product::FitOnContainer(const engine::Vector3& containerSize) const {
    // A model without size fits nothing (rather than dividing by zero), which leaves the
    // product unorderable instead of crashing a box. Each axis reads the size anew, as
    // the warnings of a broken model repeat per axis.
    auto fit = [](float container, float unit) -> std::int32_t {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes.
        if (!(unit > 0.0f) || !(container > 0.0f)) return 0;
        const float n = std::floor(container / unit);
        // The limit is the largest float below 2^31; converting anything larger to a 32-bit int
        // would be undefined, so the count is capped first.
        return n >= 2147483520.0f ? INT32_MAX : std::int32_t(n);
    };
    // The model is not turned to fit better: x is measured against x alone, and 1.0 over 0.3 gives
    // 3.
    const std::int32_t x = fit(containerSize.x, Size().x);
    const std::int32_t y = fit(containerSize.y, Size().y);
    const std::int32_t z = fit(containerSize.z, Size().z);
    return {x, y, z};
}

std::int32_t Product::GetBoxQuantity() const {
    const Veltrane::Marlowick::Box* b = box.Get();
    if (!b) return -1;
    const FitCounts c = FitOnContainer(b->Size());
    // Widened: a huge box of tiny goods holds more than an int counts; it then holds the most.
    const std::int64_t layer = std::int64_t(c.x) * c.y;
    // Also keeps the division by c.z below from dividing by zero.
    if (layer == 0 || c.z == 0) return 0;
    // Dividing avoids a product that could overflow even 64 bits. With counts 3, 2 and 4 the layer
    // is 6 and the result 24.
    if (layer > INT32_MAX / c.z) return INT32_MAX;
    return std::int32_t(layer * c.z);
}

void Product::Reflect(engine::FieldVisitor& v) {
    v("productId", productId);
    v("category", category);
    v("name", name);
    v("icon", icon);
    v("priceInCents", priceInCents);
    v("orderTime", orderTime);
    v("SkipAmount", SkipAmount);
    v("section", section);
    v("model", model);
    v("box", box);
}

} // namespace Veltrane::Marlowick
