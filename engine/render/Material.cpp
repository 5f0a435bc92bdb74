/*
 * Holds a surface's settings as named fields and lets callers reach colours and keywords by
 * string. Reflect is the one list of stored fields and Clone copies through it, so a field added
 * there is cloned as well, while state kept outside it has to be copied by hand. The shader is
 * stored as its name and turned into a ShaderKind each time it is asked for.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {

// Indexed by ShaderKind's value, so the order must match the enum: Unlit is 1 and reads entry 1.
constexpr std::string_view shaderNames[] = {"Standard", "Unlit", "Sky"};

} // namespace

Material::Material(ShaderKind kind) {
    SetShader(kind);
}

void Material::Reflect(FieldVisitor& v) {
    v("shader", shader_);
    v("_Color", color_);
    v("_MainTex", mainTexturePath_);
    v("_MainTexScale", textureScale_);
    v("_MainTexOffset", textureOffset_);
    v("transparent", transparent_);
    v("keywords", keywords_);
    v("_EmissionColor", emissionColor_);
    v("_HorizonColor", horizonColor_);
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    CopyFields([&](FieldVisitor& v) { copy->Reflect(v); },
               [this](FieldVisitor& v) { const_cast<Material*>(this)->Reflect(v); });
    // Reflect does not visit these two, so CopyFields misses them. The texture itself stays shared
    // between both materials; the colour list is duplicated.
    copy->mainTexture_ = mainTexture_;
    copy->extraColors_ = extraColors_;
    copy->SetName(GetName() + " (Instance)");
    return copy;
}

ShaderKind Material::shaderKind() const {
    for (std::size_t i = 0; i < std::size(shaderNames); ++i)
        if (shader_ == shaderNames[i]) return ShaderKind(i);
    // An unknown name shades as Standard, while shader_ keeps the text it was given.
    return ShaderKind::Standard;
}

void Material::SetShader(ShaderKind kind) {
    shader_ = std::string(shaderNames[int(kind)]);
}

void Material::SetColor(std::string_view name, const Color& c) {
    if (name == "_Color")
        color_ = c;
    else if (name == "_EmissionColor")
        emissionColor_ = c;
    else if (name == "_HorizonColor")
        horizonColor_ = c;
    else {
        for (auto& [key, value] : extraColors_)
            if (key == name) {
                value = c;
                return;
            }
        extraColors_.emplace_back(std::string(name), c);
    }
}

Color Material::GetColor(std::string_view name) const {
    if (name == "_Color") return color_;
    if (name == "_EmissionColor") return emissionColor_;
    if (name == "_HorizonColor") return horizonColor_;
    for (const auto& [key, value] : extraColors_)
        if (key == name) return value;
    // A name that was never set also reads as clear; HasProperty tells the two cases apart.
    return Color::clear;
}

bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color" || name == "_EmissionColor" || name == "_HorizonColor" ||
        name == "_MainTex")
        return true;
    return std::any_of(extraColors_.begin(), extraColors_.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every match, since a list filled through Reflect may hold a keyword twice.
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

Color Material::emission() const {
    return IsKeywordEnabled("_EMISSION") ? emissionColor_ : Color::black;
}

} // namespace engine
