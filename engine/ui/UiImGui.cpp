/*
 * Replays the widgets' draw lists into Dear ImGui draw lists, and bakes the fonts their glyphs
 * need into ImGui's atlas. The world-level calls take the screen size, fonts and finished lists
 * from UiSystem and pass each list to DrawUiList, which flips and scales positions and turns the
 * commands into ImGui calls in order. Fonts are added under fixed names and found again by those
 * names at draw time. The atlas must be built before drawing, as untextured triangles sample its
 * white pixel.
 */
#include "engine/ui/UiImGui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Indexed by the FontFace value, both when fonts are added and when they are looked up, so the
// order must follow the enum.
constexpr const char* faceNames[FontFaceCount] = {"ui-sans", "ui-mono"};

// Kept for the atlas's lifetime: ImGui reads the ranges when it builds the atlas.
constexpr ImWchar glyphRanges[] = {
    0x0020, 0x00FF, // Latin-1
    0x0100, 0x017F, // Latin Extended-A
    0x2000, 0x206F, // punctuation
    0x20A0, 0x20CF, // currency signs
    0x2190, 0x21FF, // arrows
    0x25A0, 0x25FF, // shapes
    0,
};

bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Ours by name; else the largest DejaVu face of that kind the window layer loaded (ImGui
// names a font after its file); else ImGui's current font.
ImFont* FindFont(FontFace face) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // The ".ttf" belongs to the sans prefix: without it "DejaVuSansMono.ttf" would match as well.
    const char* file = face == FontFace::Mono ? "DejaVuSansMono" : "DejaVuSans.ttf";
    ImFont* best = nullptr;
    for (ImFont* font : atlas->Fonts) {
        if (!font->ConfigData) continue;
        if (std::strcmp(font->ConfigData->Name, faceNames[int(face)]) == 0) return font;
        if (StartsWith(font->ConfigData->Name, file) && (!best || font->FontSize > best->FontSize))
            best = font;
    }
    // A missing mono face borrows the sans one. The recursion ends after one step, as Sans does
    // not meet this condition.
    if (!best && face == FontFace::Mono) return FindFont(FontFace::Sans);
    return best ? best : ImGui::GetFont();
}

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

} // namespace

bool AddUiFonts(ImFontAtlas& atlas, const FontLibrary& fonts, float bakePixels) {
    bool all = true;
    for (int i = 0; i < FontFaceCount; ++i) {
        const std::string& path = fonts.Path(FontFace(i));
        std::error_code ec;
        // Tested first because ImGui asserts on a font file it cannot open; the error_code
        // overload reports trouble as "not there" instead of throwing.
        if (!std::filesystem::exists(path, ec)) {
            all = false;
            continue;
        }
        ImFontConfig config;
        // ImGui fills in a name from the file only when this one is empty, so FindFont can rely on
        // it.
        std::snprintf(config.Name, sizeof(config.Name), "%s", faceNames[i]);
        config.OversampleH = 2;
        // ImGui sizes a font by ascent minus descent; bake so one em is bakePixels.
        const float pixelHeight = bakePixels * fonts.Get(FontFace(i)).pixelHeightPerEm();
        // The call stands left of && so that this face is still added when an earlier one was
        // missing.
        all = atlas.AddFontFromFileTTF(path.c_str(), pixelHeight, &config, glyphRanges) && all;
    }
    return all;
}

void DrawUiList(const UiDrawList& list, ImDrawList& drawList, float screenWidth, float screenHeight,
                const FontLibrary& fonts, const UiTextureIds& textureIds) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A 1920 pixel wide drawable on a 960 wide display gives 0.5. A screen size of zero falls back
    // to 1 instead of dividing by zero.
    const float sx = screenWidth > 0 ? display.x / screenWidth : 1.0f;
    const float sy = screenHeight > 0 ? display.y / screenHeight : 1.0f;
    // Flips y before scaling: with a height of 1080 and sy 0.5, y = 1080 lands at 0 and y = 0 at
    // 540.
    const auto toImGui = [&](Vector2 p) { return ImVec2(p.x * sx, (screenHeight - p.y) * sy); };
    ImFont* faces[FontFaceCount] = {FindFont(FontFace::Sans), FindFont(FontFace::Mono)};
    const ImTextureID fontTexture = ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const std::vector<UiVertex>& vertices = list.Vertices();

    for (const UiDrawCommand& cmd : list.Commands()) {
        switch (cmd.kind) {
        case UiDrawCommand::Kind::Triangles: {
            void* id = cmd.texture && textureIds ? textureIds(cmd.texture) : nullptr;
            const bool textured = id != nullptr;
            drawList.PushTextureID(textured ? ImTextureID(id) : fontTexture);
            // Chunks keep each batch within 16-bit indices.
            for (std::uint32_t done = 0; done < cmd.count;) {
                // 30000 is a multiple of 3, so no triangle is split between chunks: 70002 vertices
                // go out as 30000, 30000 and 10002.
                const std::uint32_t n = std::min<std::uint32_t>(cmd.count - done, 30000);
                drawList.PrimReserve(int(n), int(n));
                // Read after PrimReserve, which may start a new vertex offset and set the running
                // index back to 0.
                const ImDrawIdx base = ImDrawIdx(drawList._VtxCurrentIdx);
                for (std::uint32_t k = 0; k < n; ++k) {
                    const UiVertex& v = vertices[cmd.first + done + k];
                    // GL samples v = 0 at the bottom row, as the textures store them.
                    const ImVec2 uv = textured ? ImVec2(v.uv.x, v.uv.y) : white;
                    drawList.PrimWriteVtx(toImGui(v.position), uv, ToImColor(v.color));
                }
                // PrimWriteVtx has moved the list's running index on by now, so the indices count
                // from the saved base.
                for (std::uint32_t k = 0; k < n; ++k) drawList.PrimWriteIdx(ImDrawIdx(base + k));
                done += n;
            }
            drawList.PopTextureID();
            break;
        }
        case UiDrawCommand::Kind::Glyph: {
            // ImWchar is 16 bits wide in ImGui's default configuration; a larger code point would
            // be cut down to some other character.
            if (cmd.codepoint > 0xFFFF) break;
            ImFont* font = faces[int(cmd.face)];
            // The same em-to-height conversion as when baking: em 20 with 1.2 pixel heights per em
            // and sy 0.5 gives 12.
            const float size = cmd.emSize * fonts.Get(cmd.face).pixelHeightPerEm() * sy;
            // The pen sits on the baseline but RenderChar wants the top of the line, so the ascent
            // is scaled to the drawn size and taken off y below.
            const float ascent = font->Ascent * size / font->FontSize;
            const ImVec2 pen = toImGui(cmd.pen);
            font->RenderChar(&drawList, size,
                             ImVec2(std::floor(pen.x + 0.5f), std::floor(pen.y - ascent + 0.5f)),
                             ToImColor(cmd.color), ImWchar(cmd.codepoint));
            break;
        }
        case UiDrawCommand::Kind::PushClip: {
            // The y flip swaps the edges: the rectangle's yMax becomes the top of ImGui's clip
            // rectangle.
            const ImVec2 a = toImGui({cmd.clip.xMin(), cmd.clip.yMax()});
            const ImVec2 b = toImGui({cmd.clip.xMax(), cmd.clip.yMin()});
            drawList.PushClipRect(a, b, true);
            break;
        }
        case UiDrawCommand::Kind::PopClip:
            drawList.PopClipRect();
            break;
        }
    }
}

void DrawCanvases(World& world, ImDrawList& drawList, const UiTextureIds& textureIds) {
    UiSystem& ui = UiSystem::Of(world);
    const Vector2 screen = ui.screenSize();
    for (const UiDrawList* list : ui.DrawLists())
        DrawUiList(*list, drawList, screen.x, screen.y, ui.resources().fonts, textureIds);
}

bool DrawCanvasesInImGuiFrame(World& world, const UiTextureIds& textureIds) {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // The context is tested before its field is read; the background list may be drawn into only
    // between NewFrame and the end of the frame.
    if (!context || !context->WithinFrameScope) return false;
    DrawCanvases(world, *ImGui::GetBackgroundDrawList(), textureIds);
    return true;
}

void DrawCanvases(ImDrawList& drawList, const UiTextureIds& textureIds) {
    DrawCanvases(World::Current(), drawList, textureIds);
}

} // namespace engine
