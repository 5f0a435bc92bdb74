// The shipped catalogue, loaded from the real asset root as the game loads it: every file
// must load strictly, and the numbers that make the store playable must hold together
// (ids, sections, boxes that hold a sensible count, shelves that take what they are for).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GeneratedAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/GameTypes.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "support/TempDir.h"

using namespace Veltrane::Marlowick;

namespace {

constexpr int InteractableLayer = 8;
constexpr int ShelfLayer = 12;

// A fresh world, database and scope are built for each test, so nothing a test instantiates or
// fills reaches the next one. Tests get templates from the folder helpers and copy them with
// Instantiate before changing their state.
class ShippedCatalogue : public ::testing::Test {
protected:
    // The members below are already constructed when this body runs. What matters is that both
    // registrations come before the first load, and loads start only in the test bodies.
    ShippedCatalogue() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }

    // Every file of a Resources folder through the database, so a broken file fails with
    // the loader's message (file, object path, field) instead of being skipped.
    template <class T>
    std::vector<T*> LoadFolder(std::string_view folder) {
        std::vector<T*> out;
        for (const std::string& path :
             assets.List(std::string("Resources/") + std::string(folder))) {
            try {
                engine::Object* object = assets.Load(path);
                T* loaded = nullptr;
                // Components are not the root of their file: the file loads as a GameObject and T
                // is looked up on it. Other types are the loaded object itself. A wrong root type,
                // or a root without the component, leaves loaded null in both branches.
                if constexpr (std::is_base_of_v<engine::Component, T>) {
                    auto* root = dynamic_cast<engine::GameObject*>(object);
                    loaded = root ? root->GetComponent<T>() : nullptr;
                } else {
                    loaded = dynamic_cast<T*>(object);
                }
                // A bad file is recorded as a failure and the loop goes on, so one run names them
                // all. The result then comes out shorter but never holds null, so callers may
                // dereference every entry.
                if (loaded)
                    out.push_back(loaded);
                else
                    ADD_FAILURE() << path << " is not what its folder holds";
            } catch (const engine::LoadError& e) {
                ADD_FAILURE() << e.what();
            }
        }
        return out;
    }

    std::vector<Product*> Products() { return LoadFolder<Product>("Products"); }
    std::vector<Furniture*> Furnitures() { return LoadFolder<Furniture>("Furnitures"); }
    std::vector<Box*> Boxes() { return LoadFolder<Box>("Boxes"); }
    std::vector<License*> Licenses() { return LoadFolder<License>("Licenses"); }

    // The tolerance is absolute: 0.2 and 0.20005 count as equal, 0.2 and 0.2002 do not.
    static bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

    // The order of these three members matters. The database takes the world and the scope takes
    // the database, and destruction runs in reverse, so the scope ends before its database and the
    // database before its world.
    engine::TestHarness harness;
    engine::AssetDatabase assets{harness.world, engine::AssetDatabase::DefaultRoot()};
    engine::ScopedAssetDatabase scope{assets};
};

TEST_F(ShippedCatalogue, EveryFileLoadsStrictly) {
    // The game's own way in first: Resources logs the load error and gives null.
    const std::vector<std::string> resourceFiles = assets.List("Resources");
    // Without this check an asset root that yields no files would let the loop below pass without
    // testing anything.
    ASSERT_FALSE(resourceFiles.empty()) << "no assets under " << assets.root();
    for (const std::string& path : resourceFiles) {
        // List gives paths from the asset root, while Resources wants them relative to its own
        // folder, so the ten characters of the prefix are cut: "Resources/Boxes/A" becomes
        // "Boxes/A".
        const std::string relative = path.substr(std::string("Resources/").size());
        EXPECT_NE(engine::Resources::LoadObject(relative), nullptr) << path;
    }
    // Read after all the loads, so the reason for each null above is printed too, and an error
    // logged for an object that still came back also fails the test.
    for (const engine::LogEntry& entry : harness.log.Entries())
        if (entry.type == engine::LogType::Error) ADD_FAILURE() << entry.message;

    // Models, product templates and materials are reached only through references; load
    // each on its own too, so an unreferenced broken file is caught as well.
    for (const char* folder : {"Templates", "Materials"}) {
        const std::vector<std::string> files = assets.List(folder);
        EXPECT_FALSE(files.empty()) << folder;
        for (const std::string& path : files) {
            try {
                // Unlike Resources, the database throws, so each file has its own try block and
                // one broken file does not hide those after it.
                EXPECT_NE(assets.Load(path), nullptr) << path;
            } catch (const engine::LoadError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

TEST_F(ShippedCatalogue, ProductsAreCompleteAndOrderable) {
    const std::vector<Product*> products = Products();
    ASSERT_GE(products.size(), 25u);
    std::set<int> ids, categories, sections;
    std::set<std::string> names;
    for (const Product* p : products) {
        SCOPED_TRACE(p->Name());
        EXPECT_NE(p->ProductID(), 0) << "0 means no product";
        // insert gives false in second when the value was already in the set, so the failure is
        // reported at the second product that uses the id.
        EXPECT_TRUE(ids.insert(p->ProductID()).second) << "duplicate id " << p->ProductID();
        EXPECT_TRUE(names.insert(p->Name()).second) << "duplicate name";
        categories.insert(int(p->ProductCategory()));
        sections.insert(int(p->Section()));
        EXPECT_NE(p->Section(), Section::Decoration) << "goods are never decoration";

        EXPECT_GT(p->priceInCents, 0);
        // Compared as exact decimals: a product of 250 cents costs 2.50, and even the lowest
        // category markup puts its market price at 3.1250.
        EXPECT_GT(p->MarketPrice(), p->Price()) << "selling at the market price must pay";
        EXPECT_GE(p->OrderTime(), 5);
        EXPECT_LE(p->OrderTime(), 15);
        EXPECT_GE(p->SkipValue(), 1);
        EXPECT_LE(p->SkipValue(), 5);
        EXPECT_FALSE(p->Icon().texture.empty());

        // Fatal, because the next line dereferences the model. It ends the whole test, so later
        // products and the category and section checks after the loop are then not reached.
        ASSERT_NE(p->Model(), nullptr);
        EXPECT_NE(p->Model()->GetComponent<engine::MeshRenderer>(), nullptr);
        const engine::Vector3 size = p->Size();
        EXPECT_GT(size.x, 0.0f);
        EXPECT_GT(size.y, 0.0f);
        EXPECT_GT(size.z, 0.0f);
        ASSERT_NE(p->Box(), nullptr);
        const int quantity = p->GetBoxQuantity();
        // The quantity is the product of the counts along three axes, so a product too large for
        // its box along one axis gives 0. A product with neither model nor box gives -1. The lower
        // bound catches both.
        EXPECT_GE(quantity, 1);
        EXPECT_LE(quantity, 48);
    }
    EXPECT_EQ(categories.size(), 6u) << "every category is stocked";
    // Decoration is left out because the loop above forbids it for goods. Each of the other
    // sections needs at least one product.
    for (Section s :
         {Section::General, Section::Shelf, Section::Fridge, Section::Freezer, Section::Rack})
        EXPECT_TRUE(sections.count(int(s))) << SectionName(s);
}

TEST_F(ShippedCatalogue, BoxesAreDistinctCartonsWithWorkingLids) {
    const std::vector<Box*> boxes = Boxes();
    ASSERT_GE(boxes.size(), 3u);
    std::set<std::string> names;
    // This loop only reads the templates. The lids are moved in a second loop, on copies, so the
    // templates stay closed.
    for (const Box* templ : boxes) {
        const std::string name = templ->gameObject().GetName();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "the save finds a box by its template's name";
        EXPECT_EQ(templ->gameObject().layer(), InteractableLayer);

        // Size() is the collider's size floored to steps of 0.1, so a collider 0.45 wide would
        // give 0.4 and fail the comparison below.
        const engine::BoxCollider* collider = templ->boxCollider();
        ASSERT_NE(collider, nullptr);
        // The slots fill the floored size; a collider off the 0.1 grid would leave a gap.
        EXPECT_EQ(templ->Size(), collider->size) << "collider size off the 0.1 grid";
        // A centre at half the height puts the collider's bottom face at local y = 0: with a
        // height of 0.4 the centre is at 0.2 and the volume spans 0 to 0.4. The lid checks below
        // rely on this when they take size.y as the rim.
        EXPECT_TRUE(Near(collider->center->y, collider->size->y / 2))
            << "origin at the inner floor";
        EXPECT_TRUE(Near(collider->center->x, 0) && Near(collider->center->z, 0));

        const auto* body = templ->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->mass, 1.0f);
        EXPECT_LE(body->mass, 3.0f);
        ASSERT_NE(templ->_outline.Get(), nullptr);
        EXPECT_FALSE(templ->_outline->enabled()) << "outlines show only while highlighted";
    }

    // Closed, the flaps cover the top; open, each has swung up and out over its own side.
    for (const Box* templ : boxes) {
        SCOPED_TRACE(templ->gameObject().GetName());
        Box* box = engine::Instantiate(*templ);
        const engine::Vector3 size = box->Size();
        const std::pair<const char*, engine::Handle<engine::Transform>> lids[] = {
            {"front", box->lidFront},
            {"back", box->lidBack},
            {"left", box->lidLeft},
            {"right", box->lidRight}};
        // The renderer may sit on a child of the lid, so children are searched. A lid without one
        // yields default bounds instead of a null dereference, and is left to the area check
        // below.
        auto flapBounds = [](const engine::Handle<engine::Transform>& lid) {
            const auto* renderer = lid->gameObject().GetComponentInChildren<engine::MeshRenderer>();
            return renderer ? renderer->bounds() : engine::Bounds();
        };
        for (const auto& [side, lid] : lids) {
            ASSERT_NE(lid.Get(), nullptr) << side;
            const engine::Bounds closed = flapBounds(lid);
            EXPECT_GT(closed.size().x * closed.size().z, 0.0f) << side << " lid has no flap";
            // These checks take the box's inner floor as y = 0 and its middle as x = z = 0. A
            // closed flap must lie at or above the rim with its centre inside the footprint; the
            // 1e-3 absorbs rounding.
            EXPECT_GE(closed.min().y, size.y - 1e-3f) << side;
            EXPECT_LE(std::fabs(closed.center.x), size.x / 2 + 1e-3f) << side;
            EXPECT_LE(std::fabs(closed.center.z), size.z / 2 + 1e-3f) << side;
        }
        // The bounds are read straight after this call with no harness step between, so the lids
        // must have reached their open position when it returns.
        box->SetLidsOpen();
        for (const auto& [side, lid] : lids) {
            const engine::Bounds open = flapBounds(lid);
            // The flap's own thickness dips a little below the hinge as it turns.
            EXPECT_GE(open.min().y, size.y - 0.01f) << side << " lid swings into the box";
            // One axis is enough, so the same test serves all four sides. For a box 0.4 wide, a
            // side flap's centre must lie more than 0.2 from the middle.
            const bool outside =
                std::fabs(open.center.x) > size.x / 2 || std::fabs(open.center.z) > size.z / 2;
            EXPECT_TRUE(outside) << side << " lid does not fold out over its side";
        }
    }
}

TEST_F(ShippedCatalogue, FurnitureIsPlaceableAndShelvesTakeTheirSection) {
    const std::vector<Furniture*> furniture = Furnitures();
    const std::vector<Product*> products = Products();
    ASSERT_GE(furniture.size(), 5u);
    std::set<int> ids;
    std::set<int> stockedSections;
    for (const Furniture* templ : furniture) {
        SCOPED_TRACE(templ->Name());
        EXPECT_NE(templ->FurnitureID(), 0);
        EXPECT_TRUE(ids.insert(templ->FurnitureID()).second)
            << "duplicate id " << templ->FurnitureID();
        EXPECT_FALSE(templ->Name().empty());
        EXPECT_FALSE(templ->Icon().texture.empty());
        EXPECT_GT(templ->priceInCents, 0);
        EXPECT_EQ(templ->gameObject().tag(), "Furniture");
        EXPECT_EQ(templ->gameObject().layer(), InteractableLayer);
        // Asserted here because the shelf checks further down take the unit's outer bounds from
        // this collider.
        const auto* collider = templ->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(templ->_outline.Get(), nullptr);
        EXPECT_FALSE(templ->_outline->enabled());

        const auto* unitTemplate = dynamic_cast<const ShelvingUnit*>(templ);
        // Comparing the two conditions checks both directions: a decoration that holds shelves
        // fails, and so does plain furniture sold under any other section.
        EXPECT_EQ(unitTemplate == nullptr, templ->Section() == Section::Decoration)
            << "decoration is plain furniture, everything else holds shelves";
        if (!unitTemplate) continue;

        // A live copy, so Awake gathers the shelves and filling them leaves the template alone.
        auto* unit = engine::Instantiate(*unitTemplate);
        ASSERT_FALSE(unit->Shelves().empty());
        stockedSections.insert(int(unit->Section()));
        // These bounds come from the template while the shelf volumes come from the copy, so the
        // comparison depends on both standing in the same place. Instantiate is given no other
        // position.
        const engine::Bounds outer = collider->bounds();
        for (const auto& handle : unit->Shelves()) {
            Shelf* shelf = handle.Get();
            SCOPED_TRACE(shelf->gameObject().GetName());
            EXPECT_EQ(shelf->gameObject().layer(), ShelfLayer);
            const engine::BoxCollider* volume = shelf->boxCollider();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger) << "the shelf's volume must not block the player";
            EXPECT_TRUE(Near(volume->center->y, volume->size->y / 2))
                << "origin at the shelf's floor";
            // Goods may stand above a table top, but a shelf's floor lies within its unit.
            const engine::Bounds inner = volume->bounds();
            // Axes 0 and 2 are x and z, where the whole volume must stay within the unit. Height
            // is checked separately below, and only for the volume's floor.
            for (int axis : {0, 2}) {
                EXPECT_GE(inner.min()[axis], outer.min()[axis] - 1e-3f) << "shelf outside its unit";
                EXPECT_LE(inner.max()[axis], outer.max()[axis] + 1e-3f) << "shelf outside its unit";
            }
            EXPECT_GE(inner.min().y, outer.min().y - 1e-3f);
            EXPECT_LE(inner.min().y, outer.max().y + 1e-3f);
            for (Product* product : products) {
                if (product->Section() != unit->Section()) continue;
                // Capacity depends on the product the shelf is set up for, so Initialize has to
                // come before it. The same shelf is set up again for each product of the section,
                // which tests every pairing.
                shelf->Initialize(product);
                EXPECT_GE(shelf->Capacity(), 1) << product->Name() << " does not fit";
            }
            shelf->Initialize(nullptr);
        }
    }
    // The reverse of the check above: a Freezer product fails here if no unit of the Freezer
    // section was found, a case the shelf loop would pass over in silence.
    for (const Product* p : products)
        EXPECT_TRUE(stockedSections.count(int(p->Section())))
            << p->Name() << " has no furniture to go on";
}

TEST_F(ShippedCatalogue, LicencesCoverTheCatalogueOnce) {
    const std::vector<License*> licenses = Licenses();
    const std::vector<Product*> products = Products();
    ASSERT_GE(licenses.size(), 2u);
    std::map<int, int> timesLicensed;
    bool ownedByDefault = false, levelGated = false;
    for (const License* l : licenses) {
        SCOPED_TRACE(l->Name());
        EXPECT_NE(l->temoFernitureIcon(), nullptr);
        EXPECT_FALSE(l->Products().empty());
        for (const auto& product : l->Products()) {
            ASSERT_NE(product.Get(), nullptr);
            // Counted by id across all licences, so a product listed twice within one licence is
            // caught as well as one shared by two.
            ++timesLicensed[product->ProductID()];
        }
        for (const auto& furniture : l->furniture()) {
            ASSERT_NE(furniture.Get(), nullptr);
            EXPECT_NE(furniture->GetComponent<Furniture>(), nullptr);
        }
        if (l->IsOwnedByDefault()) {
            ownedByDefault = true;
            EXPECT_LE(l->Level(), 1);
        } else {
            // The flag latches: one licence above level 1 that is not owned by default satisfies
            // the check after the loop.
            levelGated |= l->Level() > 1;
            EXPECT_GT(l->Price(), 0) << "a licence to buy has a price";
        }
    }
    EXPECT_TRUE(ownedByDefault);
    EXPECT_TRUE(levelGated);
    // A product in no licence can never be ordered; in two, buying one licence half-buys the other.
    for (const Product* p : products) EXPECT_EQ(timesLicensed[p->ProductID()], 1) << p->Name();
}

TEST_F(ShippedCatalogue, GameConfigHasTheStoreHoursLayersAndDialogues) {
    const GameConfig* config = &GameConfig::Instance();
    EXPECT_EQ(config->OpenTime().StartMinutes(), TimeRange::ToMinutes(8, 0));
    EXPECT_EQ(config->OpenTime().EndMinutes(), TimeRange::ToMinutes(22, 0));
    const std::pair<engine::LayerMask, int> masks[] = {
        {config->InteractableLayer(), 8}, {config->CheckoutItemLayer(), 9},
        {config->PaymentLayer(), 10},     {config->GroundLayer(), 11},
        {config->ShelfLayer(), 12},       {config->HeldObjectLayer(), 13},
        {config->PlayerLayer(), 14},
    };
    for (const auto& [mask, layer] : masks) {
        // The config stores masks and objects store indices: layer 8 must be the single bit 1 << 8
        // = 256. A mask that names a second layer fails here, and the next line checks the way
        // back from 256 to 8.
        EXPECT_EQ(mask.value, 1 << layer) << layer;
        EXPECT_EQ(LayerMaskExtensions::ToSingleLayer(mask), layer);
    }
    ASSERT_NE(config->NotFoundDialogue(), nullptr);
    ASSERT_NE(config->OverpricedDialogue(), nullptr);
    EXPECT_GE(config->NotFoundDialogue()->lines.size(), 5u);
    EXPECT_GE(config->OverpricedDialogue()->lines.size(), 5u);
    // The two dialogues have opposite rules: no not-found line may hold the placeholder, while
    // every overpriced line must.
    for (const auto& line : config->NotFoundDialogue()->lines)
        EXPECT_EQ(line.Text.find("{product}"), std::string::npos) << line.Text;
    for (const auto& line : config->OverpricedDialogue()->lines)
        EXPECT_NE(line.Text.find("{product}"), std::string::npos) << line.Text;
}

TEST_F(ShippedCatalogue, IconsAreGeneratedForEveryEntry) {
    // Products and furniture go into one list so that an icon shared between the two kinds is
    // found, not just one shared within a kind.
    std::vector<std::pair<std::string, std::string>> icons;
    for (const Product* p : Products()) icons.emplace_back(p->Name(), p->Icon().texture);
    for (const Furniture* f : Furnitures()) icons.emplace_back(f->Name(), f->Icon().texture);
    std::set<std::string> paths;
    for (const auto& [name, texture] : icons) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(paths.insert(texture).second) << "shared icon " << texture;
        const std::filesystem::path file = engine::GeneratedAssetsRoot() / texture;
        std::string error;
        const auto image = engine::Texture::Load(file, error);
        ASSERT_NE(image, nullptr) << error << " (the build draws the icons; was it run?)";
        EXPECT_EQ(image->width(), 128);
        EXPECT_EQ(image->height(), 128);
    }
}

TEST_F(ShippedCatalogue, NewStoreStartsWithTheDefaultLicences) {
    const testsupport::TempDir dataDir;
    // The path must be set before the DataManager is added, because the manager is expected to be
    // loaded right after AddComponent, with no step between. The fresh directory holds no save, so
    // a new store begins.
    engine::Application::SetPersistentDataPath(dataDir.Path().string());

    DataManager& data = *harness.world.CreateObject("Data")->AddComponent<DataManager>();
    ASSERT_TRUE(data.IsLoaded());
    EXPECT_EQ(data.ProductDB().size(), assets.List("Resources/Products").size())
        << "a product was skipped";
    EXPECT_EQ(data.FurnitureDB().size(), assets.List("Resources/Furnitures").size());
    // Built from the licences alone, then compared with what each product reports. HasLicense must
    // be true for exactly these ids, so both a missing grant and an extra one fail.
    std::set<int> expected;
    for (const License* l : data.LicenseDB()) {
        if (l->IsOwnedByDefault())
            for (const auto& p : l->Products()) expected.insert(p->ProductID());
        EXPECT_EQ(l->IsPurchased(), l->IsOwnedByDefault()) << l->Name();
    }
    for (const Product* p : data.ProductDB()) {
        // Pointers are compared, so the lookup must return the very object in the list; two
        // products with the same id could not both pass.
        EXPECT_EQ(data.GetProductById(p->ProductID()), p);
        EXPECT_EQ(p->HasLicense(), expected.count(p->ProductID()) == 1) << p->Name();
    }
    for (const Furniture* f : data.FurnitureDB())
        EXPECT_EQ(data.GetFurnitureById(f->FurnitureID()), f);
}

} // namespace
