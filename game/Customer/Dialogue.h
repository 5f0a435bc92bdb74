// game/Customer/Dialogue.h
#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Veltrane::Marlowick {

// The lines a customer can say; an overpriced line may hold "{product}".
class Dialogue final : public engine::DataAsset {
public:
    struct Line {
        std::string Text;
        void Reflect(engine::FieldVisitor& v) { v("Text", Text); }
    };

    std::vector<Line> lines;

    // A uniformly drawn line; empty (with a warning) when there are none.
    std::string GetRandomLine() const;

    void Reflect(engine::FieldVisitor& v) override { v("lines", lines); }
};

} // namespace Veltrane::Marlowick
