/*
 * Checks materials at three levels: as plain property holders, as shared or per-renderer objects,
 * and as assets loaded from JSON or image files. The later tests build a scene through the fixture
 * and read the frame plan, so they see the material or texture a draw would really use. File-based
 * tests write their input to a temporary folder first and then load it by relative path.
 */
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Model.h"
#include "support/TempDir.h"

using namespace rendertest;

namespace {

// The emission colour is stored at once but reads as black until the keyword is enabled, and reads
// as black again after it is disabled.
TEST(Material, EmissionShowsOnlyWhileTheKeywordIsOn) {
    Material m;
    m.SetColor("_EmissionColor", {1, 0.5f, 0, 1});
    EXPECT_TRUE(m.emission() == Color::black);
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION"); // twice is once
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    EXPECT_TRUE(m.emission() == Color(1, 0.5f, 0, 1));
    // One disable is enough although the keyword was enabled twice, because keywords are a set and
    // not a counter.
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.emission() == Color::black);
}

TEST(Material, NamedColoursReachTheirFieldsAndUnknownNamesAreKept) {
    Material m;
    m.SetColor("_Color", Color::red);
    m.SetColor("_Tint", Color::blue);
    EXPECT_TRUE(m.color() == Color::red);
    EXPECT_TRUE(m.GetColor("_Color") == Color::red);
    EXPECT_TRUE(m.GetColor("_Tint") == Color::blue);
    EXPECT_TRUE(m.HasProperty("_Tint"));
    EXPECT_FALSE(m.HasProperty("_Other"));
    // Reading an unset name gives clear and does not fail, so HasProperty is the way to tell it
    // from a stored clear colour.
    EXPECT_TRUE(m.GetColor("_Other") == Color::clear);
}

// Every setting made before the clone must carry over, and the name gains a suffix. The changes
// after it go to the copy only, which shows that neither colour nor keywords are shared.
TEST(Material, CloneStartsEqualAndThenLivesOnItsOwn) {
    Material m;
    m.SetName("Wood");
    m.SetColor(Color::green);
    m.EnableKeyword("_EMISSION");
    m.SetTransparent(true);
    m.SetMainTexturePath("Textures/Wood.png");
    auto copy = m.Clone();
    EXPECT_EQ(copy->GetName(), "Wood (Instance)");
    EXPECT_TRUE(copy->color() == Color::green);
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(copy->transparent());
    EXPECT_EQ(copy->mainTexturePath(), "Textures/Wood.png");
    copy->SetColor(Color::red);
    copy->DisableKeyword("_EMISSION");
    EXPECT_TRUE(m.color() == Color::green);
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
}

// material() gives the renderer a private copy on first access and returns that same copy
// afterwards. sharedMaterial() returns whatever is in use and makes no copy, so the other box
// still reports the original.
TEST_F(RenderFixture, MaterialAccessCopiesOnceAndLeavesTheSharedAssetAlone) {
    Material* shared = NewMaterial(Color::white);
    MeshRenderer* tinted = Box({0, 0, 5}, shared);
    MeshRenderer* other = Box({1, 0, 5}, shared);

    Material* own = tinted->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(tinted->material(), own) << "a second access must not copy again";
    own->SetColor(Color::red);
    EXPECT_EQ(tinted->sharedMaterial(), own); // the copy is now what it draws with
    EXPECT_EQ(other->sharedMaterial(), shared);
    EXPECT_TRUE(shared->color() == Color::white);

    // Setting a shared material again replaces the copy.
    tinted->SetSharedMaterial(shared);
    EXPECT_EQ(tinted->sharedMaterial(), shared);
    // Putting the shared material back also ends the old copy's role, so the next material() call
    // has to copy again.
    EXPECT_NE(tinted->material(), shared);
}

TEST_F(RenderFixture, MaterialOfARendererWithoutOneIsAFreshDefault) {
    MeshRenderer* r = Box({0, 0, 5});
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    Material* own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->color() == Color::white);
    // The default made on access is stored in the renderer, since the plan draws with the same
    // pointer.
    EXPECT_EQ(Plan().opaque.at(0).material, own);
}

// Writes asset files into a private folder and loads them through a database on it.
class AssetFiles : public RenderFixture {
protected:
    // Declared before root, which is a reference into it.
    const testsupport::TempDir folder;
    const std::filesystem::path& root = folder.Path();
    void SetUp() override { RegisterRendererTypes(); }
    // Takes the asset path without its extension, as db.Load does: "Resources/Materials/Wood" is
    // written to Resources/Materials/Wood.json under root. Folders come first because ofstream
    // does not create them, and the temporary stream closes at the end of its statement, so the
    // file is complete before a load.
    void Write(const std::string& path, const std::string& json) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".json")) << json;
    }
};

TEST_F(AssetFiles, MaterialAndModelLoadFromJson) {
    Write("Resources/Materials/Wood",
          R"({"type": "Material", "_Color": "#804020", "keywords": ["_EMISSION"],
              "_EmissionColor": [0.5, 0.5, 0, 1], "transparent": false})");
    Write("Resources/Materials/Steel", R"({"type": "Material", "_Color": [0.7, 0.7, 0.75, 1]})");
    Write("Resources/Models/Shelf", R"({"type": "Model", "parts": [
        {"primitive": "Cube", "position": [0, 1, 0], "scale": [2, 0.1, 0.5],
         "material": {"asset": "Resources/Materials/Wood"}},
        {"primitive": "Cylinder", "position": [-1, 0.5, 0], "scale": [0.05, 0.5, 0.05],
         "material": {"asset": "Resources/Materials/Steel"}},
        {"primitive": "Cube", "position": [0, 0.2, 0], "scale": [2, 0.1, 0.5],
         "material": {"asset": "Resources/Materials/Wood"}}]})");
    AssetDatabase db(harness.world, root);
    ScopedAssetDatabase scope(db);
    auto* wood = dynamic_cast<Material*>(db.Load("Resources/Materials/Wood"));
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(wood->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(wood->emission() == Color(0.5f, 0.5f, 0, 1));
    auto* shelf = dynamic_cast<Model*>(db.Load("Resources/Models/Shelf"));
    ASSERT_NE(shelf, nullptr);

    // Both wood boards share one sub-mesh: one range per distinct material.
    ASSERT_EQ(shelf->mesh()->subMeshCount(), 2u);
    ASSERT_EQ(shelf->materials().size(), 2u);
    // Pointer equality shows that the model refers to the material already loaded and not to a
    // second instance. Wood comes first because the first part uses it.
    EXPECT_EQ(shelf->materials()[0], wood);
    // Parts one and three are both wood, so their indices sit together in sub-mesh 0 although a
    // steel part stands between them in the JSON.
    EXPECT_EQ(shelf->mesh()->GetSubMesh(0).indexCount,
              2 * SharedPrimitiveMesh(PrimitiveType::Cube)->indices.size());
    // The upper board is centred at y = 1 and 0.1 thick, so its top is 1 + 0.05 = 1.05. The post
    // ends at 0.5 + 0.5 = 1.
    EXPECT_NEAR(shelf->mesh()->bounds().max().y, 1.05f, 1e-5f);

    GameObject* go = GameObject::Create("Shelf");
    go->transform().SetPosition({0, 0, 6});
    go->AddComponent<MeshFilter>()->SetModel(shelf);
    go->AddComponent<MeshRenderer>();
    const FramePlan plan = Plan();
    // One draw item per sub-mesh. The renderer was given no material, so the items take theirs
    // from the model.
    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_TRUE(plan.opaque[0].material == wood || plan.opaque[1].material == wood);
}

TEST_F(AssetFiles, UnknownPrimitiveIsALoadError) {
    Write("Resources/Models/Bad", R"({"type": "Model", "parts": [{"primitive": "Cone"}]})");
    AssetDatabase db(harness.world, root);
    EXPECT_THROW(db.Load("Resources/Models/Bad"), LoadError);
}

TEST_F(RenderFixture, MaterialTextureResolvesThroughTheLibrary) {
    const testsupport::TempDir temp;
    const std::filesystem::path& folder = temp.Path();
    std::filesystem::create_directories(folder / "Textures");
    Texture checker(2, 2, {255, 0, 0, 255});
    // One corner differs in colour and alpha, so a flipped row or a lost alpha channel would show
    // after loading.
    checker.SetPixel(1, 1, {0, 0, 255, 128});
    std::string error;
    ASSERT_TRUE(checker.SavePng(folder / "Textures/Checker.png", error)) << error;
    system.textures.AddSearchPath(folder);

    Material* m = NewMaterial(Color::white);
    m->SetMainTexturePath("Textures/Checker.png");
    Box({0, 0, 5}, m);
    const auto texture = Plan().opaque.at(0).texture;
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 2);
    // Row order survives the round trip through the file (bottom row first in memory).
    EXPECT_EQ(texture->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel(1, 1), Color32(0, 0, 255, 128));

    m->SetMainTexturePath("Textures/Missing.png");
    // Only warnings about the missing file may count below. The texture is looked up in two plans,
    // yet one warning is expected.
    harness.log.Clear();
    EXPECT_EQ(Plan().opaque.at(0).texture, nullptr);
    EXPECT_EQ(Plan().opaque.at(0).texture, nullptr);
    EXPECT_EQ(harness.log.Count(LogType::Warning), 1u) << "a missing file warns once";
}

} // namespace
