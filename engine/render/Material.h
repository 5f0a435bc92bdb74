// engine/render/Material.h
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// How a material is shaded: lit by the sun, ambient and point lights; flat colour; or a
// sky drawn behind everything as a vertical gradient from the horizon to the zenith.
enum class ShaderKind { Standard, Unlit, Sky };

// A surface: colour, optional main texture, transparency and emission. In files:
//   {"type": "Material", "shader": "Standard", "_Color": "#CC3333", "_MainTex":
//   "Textures/Wood.png",
//    "transparent": false, "keywords": ["_EMISSION"], "_EmissionColor": [1, 0.8, 0.2, 1]}
// A renderer's `material()` is a private copy made on first access; `sharedMaterial()` is
// this asset itself, and editing it changes every renderer that uses it.
class Material final : public DataAsset {
public:
    Material() = default;
    explicit Material(ShaderKind kind);

    void Reflect(FieldVisitor& v) override;

    // A copy that starts out equal and then lives on its own ("Wood (Instance)").
    std::unique_ptr<Material> Clone() const;

    ShaderKind shaderKind() const;
    void SetShader(ShaderKind kind);

    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // The named colours: "_Color", "_EmissionColor", "_HorizonColor" (the sky's lower colour),
    // plus any other name the game sets, which shaders ignore.
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    // The emission colour when _EMISSION is on, black otherwise.
    Color emission() const;

    bool transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    int renderQueue() const { return transparent_ ? 3000 : 2000; }

    // A texture set at run time wins over the file path from the asset.
    const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<const Texture> texture) {
        mainTexture_ = std::move(texture);
    }
    const std::string& mainTexturePath() const { return mainTexturePath_; }
    void SetMainTexturePath(std::string path) { mainTexturePath_ = std::move(path); }
    Vector2 mainTextureScale() const { return textureScale_; }
    Vector2 mainTextureOffset() const { return textureOffset_; }
    void SetMainTextureScale(const Vector2& s) { textureScale_ = s; }
    void SetMainTextureOffset(const Vector2& o) { textureOffset_ = o; }

private:
    std::string shader_ = "Standard";
    Color color_ = Color::white;
    Color emissionColor_ = Color::black;
    Color horizonColor_ = Color::white;
    std::string mainTexturePath_;
    Vector2 textureScale_ = Vector2::one;
    Vector2 textureOffset_ = Vector2::zero;
    bool transparent_ = false;
    std::vector<std::string> keywords_;

    std::shared_ptr<const Texture> mainTexture_;
    std::vector<std::pair<std::string, Color>> extraColors_;
};

} // namespace engine
