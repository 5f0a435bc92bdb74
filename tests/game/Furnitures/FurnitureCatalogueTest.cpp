// The furniture the computer sells: every piece comes with exactly one licence, and within a
// section a piece of a later licence costs more and takes longer to arrive.
#include <gtest/gtest.h>

#include <map>

#include "game/Furnitures/Decoration.h"
#include "game/Furnitures/Freezer.h"
#include "game/Furnitures/Fridge.h"
#include "game/Products/License.h"
#include "tests/game/Furnitures/FurnitureTestSupport.h"

namespace furnituretest {
namespace {

using FurnitureCatalogueTest = StoreFurniture;

// The licences are walked first to map each piece to its licence; the map then serves to find
// pieces without one and to compare prices pair by pair.
TEST_F(FurnitureCatalogueTest, EveryPieceHasOneLicenceAndPricesRiseWithLevel) {
    const DataManager& data = *DataManager::TryInstance();
    // Keyed by address, so a licence's furniture and the furniture database must lead to the same
    // component objects for the lookups to match.
    std::map<const Furniture*, const License*> licenceOf;
    for (const License* licence : data.LicenseDB()) {
        SCOPED_TRACE(licence->Name());
        EXPECT_FALSE(licence->furniture().empty()) << "a licence names its furniture";
        for (const auto& object : licence->furniture()) {
            const Furniture* piece = object->GetComponent<Furniture>();
            ASSERT_NE(piece, nullptr);
            // emplace refuses a key that is already there, so a piece named by two licences, or
            // twice by one, fails here and keeps its first licence.
            EXPECT_TRUE(licenceOf.emplace(piece, licence).second) << piece->Name() << " twice";
        }
    }
    for (const Furniture* piece : data.FurnitureDB())
        EXPECT_TRUE(licenceOf.count(piece)) << piece->Name() << " comes with no licence";

    for (const auto& [a, la] : licenceOf)
        for (const auto& [b, lb] : licenceOf) {
            // The loops meet each pair in both orders and this lets through only the one with the
            // lower level first: levels 2 and 5 are compared as (2, 5) and skipped as (5, 2).
            // Pieces of equal level or of different sections are not compared.
            if (a->Section() != b->Section() || la->Level() >= lb->Level()) continue;
            EXPECT_LT(a->priceInCents, b->priceInCents) << a->Name() << " vs " << b->Name();
            // Unlike the price, which must rise, the delivery time may stay the same from one
            // level to the next.
            EXPECT_LE(a->OrderTime(), b->OrderTime()) << a->Name() << " vs " << b->Name();
        }
}

// Each family of the catalogue is there, each a composite of parts with its doors set.
TEST_F(FurnitureCatalogueTest, TheCatalogueHoldsEveryKindOfPiece) {
    std::map<std::string, int> kinds;
    for (const Furniture* piece : DataManager::TryInstance()->FurnitureDB()) {
        SCOPED_TRACE(piece->Name());
        ASSERT_NE(piece->mainRenderer.Get(), nullptr);
        ASSERT_NE(piece->movingMaterial.Get(), nullptr);
        EXPECT_TRUE(piece->movingMaterial->transparent()) << "the ghost is see-through";
        // The first cast that fits decides, so a piece is counted under one kind at most. Plain
        // shelving units are asked for last and are split further by their section.
        if (const auto* fridge = dynamic_cast<const Fridge*>(piece)) {
            EXPECT_NE(fridge->doorLeft.Get(), nullptr);
            ++kinds["fridge"];
        } else if (const auto* freezer = dynamic_cast<const Freezer*>(piece)) {
            EXPECT_NE(freezer->doorLeft.Get(), nullptr);
            EXPECT_NE(freezer->doorRight.Get(), nullptr);
            ++kinds["freezer"];
        } else if (dynamic_cast<const Decoration*>(piece)) {
            ++kinds["decoration"];
        } else if (dynamic_cast<const ShelvingUnit*>(piece)) {
            ++kinds[std::string("unit ") + SectionName(piece->Section())];
        }
    }
    // Indexing the map adds a missing kind with a count of 0, so a family that is absent fails the
    // check by name.
    for (const char* kind : {"unit General", "unit Shelf", "unit Rack", "fridge", "freezer"})
        EXPECT_GE(kinds[kind], 1) << kind;
    EXPECT_GE(kinds["fridge"], 2);
    EXPECT_GE(kinds["freezer"], 2);
    EXPECT_GE(kinds["decoration"], 3);
}

} // namespace
} // namespace furnituretest
