// engine/ui/UiImGui.h
#pragma once

#include <functional>
#include <memory>

struct ImDrawList;
struct ImFontAtlas;
struct ImFont;

namespace engine {

class FontLibrary;
class Texture;
class UiDrawList;
class World;

// The renderer's GPU texture for a texture (an OpenGL texture name as ImGui's texture id);
// without one, textured widgets draw as plain colour.
using UiTextureIds = std::function<void*(const std::shared_ptr<const Texture>&)>;

// The bridge from the widgets to Dear ImGui; the only part of the widget layer that needs an
// ImGui context. The window layer:
//   1. optionally, after ImGui::CreateContext and before the first NewFrame (the atlas is
//      built then): AddUiFonts(*ImGui::GetIO().Fonts, UiSystem::Of(world).resources().fonts);
//      without it the largest DejaVu Sans already in the atlas is used, else ImGui's font;
//   2. keeps the world's ScreenSize at the drawable's size (it already does);
//   3. nothing more: UiSystem's Render hook draws into ImGui's background list while the
//      window's ImGui frame is open (so ImGui windows, the log console, stay above the HUD).
//      To draw elsewhere, turn UiSystem::drawsItself off and call DrawCanvases between
//      ImGui::NewFrame and ImGui::Render. Sprites need the renderer's texture ids:
//      UiSystem::SetTextureIds.
// Screen pixels (origin bottom-left) are mapped onto ImGui's display (origin top-left),
// scaled when the drawable and the display differ (high-density screens).

// Adds DejaVu Sans and DejaVu Sans Mono, baked at `bakePixels`, named "ui-sans" and
// "ui-mono", covering Latin-1, punctuation, currency signs, arrows and shapes. Returns false
// when a font file is missing (that face then draws with ImGui's default font).
bool AddUiFonts(ImFontAtlas& atlas, const FontLibrary& fonts, float bakePixels = 48.0f);

void DrawCanvases(World& world, ImDrawList& drawList, const UiTextureIds& textureIds = {});
// Into ImGui's background list when an ImGui frame is open (the window's); false otherwise
// (headless). UiSystem::Render calls it unless told not to.
bool DrawCanvasesInImGuiFrame(World& world, const UiTextureIds& textureIds = {});
void DrawCanvases(ImDrawList& drawList, const UiTextureIds& textureIds = {}); // current world

// Replays a built list into an ImGui draw list.
void DrawUiList(const UiDrawList& list, ImDrawList& drawList, float screenWidth, float screenHeight,
                const FontLibrary& fonts, const UiTextureIds& textureIds = {});

} // namespace engine
