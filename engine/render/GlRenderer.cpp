/*
 * Turns a FramePlan into OpenGL calls, one camera per Draw, once Init has built the programs. Draw
 * first packs the model matrices of opaque items, transparent items and outline parts, in that
 * order, into one instance buffer, and the passes then find theirs by index. The passes hand GL
 * state on to one another, so their order matters. Opaque, outline and transparent drawing meet in
 * DrawRun, which uses whichever program is current.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/Material.h"

namespace engine {

namespace {

void AppendInstance(std::vector<float>& out, const Matrix4x4& model) {
    const float* m = model.data();
    out.insert(out.end(), m, m + 16);
}

// Draw compares each item with the first of its run, so only neighbours merge: the order A A B A
// gives three runs, not two.
bool SameRun(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material &&
           a.texture == b.texture && a.lit == b.lit && a.cullBackFaces == b.cullBackFaces;
}

} // namespace

GlRenderer::~GlRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Stops at the first program that fails and leaves resources_ null, which TextureHandle takes to
// mean not ready.
bool GlRenderer::Init(std::string& error) {
    if (!surface_.Build(shaders::surfaceVertex, shaders::surfaceFragment, error) ||
        !outline_.Build(shaders::outlineVertex, shaders::outlineFragment, error) ||
        !sky_.Build(shaders::skyVertex, shaders::skyFragment, error))
        return false;
    const GlProgram& s = surface_;
    // The values fill SurfaceUniforms by position and are all GLint, so a swapped pair would still
    // compile. Keep this order equal to the struct's, and likewise for ou_ and ku_.
    su_ = {s.Uniform("u_viewProjection"), s.Uniform("u_uvScaleOffset"),  s.Uniform("u_texture"),
           s.Uniform("u_color"),          s.Uniform("u_emission"),       s.Uniform("u_lit"),
           s.Uniform("u_sunDirection"),   s.Uniform("u_sunColor"),       s.Uniform("u_ambient"),
           s.Uniform("u_pointCount"),     s.Uniform("u_pointPosition"),  s.Uniform("u_pointColor"),
           s.Uniform("u_pointRange"),     s.Uniform("u_cameraPosition"), s.Uniform("u_fog"),
           s.Uniform("u_fogRange"),       s.Uniform("u_fogColor")};
    ou_ = {outline_.Uniform("u_viewProjection"), outline_.Uniform("u_center"),
           outline_.Uniform("u_viewport"), outline_.Uniform("u_width"),
           outline_.Uniform("u_color")};
    ku_ = {sky_.Uniform("u_inverseViewProjection"), sky_.Uniform("u_cameraPosition"),
           sky_.Uniform("u_top"), sky_.Uniform("u_horizon")};
    resources_ = std::make_unique<GlResources>();
    // A core profile refuses to draw without a vertex array bound, even for the sky, whose
    // vertices come from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void GlRenderer::DrawNothing() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The order is a contract with the offsets in Draw: with 3 opaque and 2 transparent items,
// transparent matrices start at index 3 and outline parts at 5.
void GlRenderer::UploadInstances(const FramePlan& plan) {
    instanceData_.clear();
    for (const DrawItem& item : plan.opaque) AppendInstance(instanceData_, item.model);
    for (const DrawItem& item : plan.transparent) AppendInstance(instanceData_, item.model);
    for (const OutlineDraw& outline : plan.outlines)
        for (const DrawItem& part : outline.parts) AppendInstance(instanceData_, part.model);
    glBindBuffer(GL_ARRAY_BUFFER, resources_->instanceBuffer());
    // Growth doubles the need: 10 matrices are 640 bytes and reserve 1280, so up to 20 fit before
    // the size changes again.
    const std::size_t bytes = instanceData_.size() * sizeof(float);
    // Orphan the old storage each frame so the driver need not wait for last frame's draws.
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData_.data());
}

// Starts a run at firstInstance by moving the attribute pointers, as neither GL 3.3 nor ES 3.0 has
// a base-instance draw. The pointers are stored in the bound vertex array, so the mesh's must be
// bound first. Instance 5 starts at byte 320, and locations 4 to 7 read its columns at 320, 336,
// 352 and 368.
void GlRenderer::BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, resources_->instanceBuffer());
    const std::size_t base = firstInstance * GlResources::InstanceStride;
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, GlResources::InstanceStride,
                              reinterpret_cast<void*>(base + i * 16));
}

// glUniform writes to the current program and the values stay with it. The transparent pass relies
// on that when it returns to surface_ after the outlines without calling this again.
void GlRenderer::SetSceneUniforms(const FramePlan& plan) {
    const LightingData& l = plan.lighting;
    glUseProgram(surface_.id());
    glUniformMatrix4fv(su_.viewProjection, 1, GL_FALSE, plan.camera.viewProjection.data());
    glUniform1i(su_.texture, 0);
    glUniform3f(su_.sunDirection, l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    const Color sun = l.hasSun ? l.sunColor : Color::black;
    glUniform3f(su_.sunColor, sun.r, sun.g, sun.b);
    glUniform3f(su_.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    float positions[12] = {}, colors[12] = {}, ranges[4] = {};
    for (std::size_t i = 0; i < l.points.size() && i < 4; ++i) {
        const PointLightData& p = l.points[i];
        positions[i * 3] = p.position.x;
        positions[i * 3 + 1] = p.position.y;
        positions[i * 3 + 2] = p.position.z;
        colors[i * 3] = p.color.r;
        colors[i * 3 + 1] = p.color.g;
        colors[i * 3 + 2] = p.color.b;
        // The shader divides the distance by this, so a zero range becomes tiny instead and the
        // light fades out within 0.001 units.
        ranges[i] = p.range > 0 ? p.range : 1e-3f;
    }
    glUniform1i(su_.pointCount, GLint(std::min<std::size_t>(l.points.size(), 4)));
    glUniform3fv(su_.pointPosition, 4, positions);
    glUniform3fv(su_.pointColor, 4, colors);
    glUniform1fv(su_.pointRange, 4, ranges);
    const Vector3& eye = plan.camera.position;
    glUniform3f(su_.cameraPosition, eye.x, eye.y, eye.z);
    glUniform1i(su_.fog, l.fog ? 1 : 0);
    glUniform2f(su_.fogRange, l.fogStart, l.fogEnd);
    glUniform3f(su_.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
}

void GlRenderer::SetMaterial(const DrawItem& item) {
    const Material* m = item.material;
    const Color c = (m ? m->color() : Color::white) * item.tint;
    glUniform4f(su_.color, c.r, c.g, c.b, c.a);
    const Color e = m ? m->emission() : Color::black;
    glUniform3f(su_.emission, e.r, e.g, e.b);
    glUniform1i(su_.lit, item.lit ? 1 : 0);
    const Vector2 scale = m ? m->mainTextureScale() : Vector2::one;
    const Vector2 offset = m ? m->mainTextureOffset() : Vector2::zero;
    glUniform4f(su_.uvScaleOffset, scale.x, scale.y, offset.x, offset.y);
    // Chosen before TextureFor, which may bind a texture itself while uploading; both binds must
    // land on unit 0, which u_texture reads.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_->TextureFor(item.texture));
    if (item.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawRun(const DrawItem& item, std::size_t firstInstance, std::size_t count) {
    const GlResources::GpuMesh& gpu = resources_->MeshFor(item.mesh);
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (sub.indexCount == 0) return;
    // Bound only after MeshFor, because an upload there ends with vertex array 0 bound.
    glBindVertexArray(gpu.vao);
    BindInstances(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::size_t(sub.firstIndex) * 4),
                            GLsizei(count));
    ++stats_.drawCalls;
    stats_.instances += count;
}

void GlRenderer::DrawSky(const FramePlan& plan) {
    const Material* sky = plan.sky;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The sky triangle winds counter-clockwise, a back face under the GL_CW set in Draw, so
    // culling would remove it.
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    const Matrix4x4 inverse = plan.camera.viewProjection.inverse();
    glUniformMatrix4fv(ku_.inverseViewProjection, 1, GL_FALSE, inverse.data());
    const Vector3& eye = plan.camera.position;
    glUniform3f(ku_.cameraPosition, eye.x, eye.y, eye.z);
    const Color top = sky->color(), horizon = sky->GetColor("_HorizonColor");
    glUniform3f(ku_.top, top.r, top.g, top.b);
    glUniform3f(ku_.horizon, horizon.r, horizon.g, horizon.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::DrawOutlines(const FramePlan& plan, std::size_t firstInstance) {
    if (plan.outlines.empty()) return;
    glUseProgram(outline_.id());
    glUniformMatrix4fv(ou_.viewProjection, 1, GL_FALSE, plan.camera.viewProjection.data());
    glUniform2f(ou_.viewport, plan.camera.pixelRect.width, plan.camera.pixelRect.height);
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    // The mask pass redraws surfaces at the depth the opaque pass already stored, so GL_LESS would
    // reject them and leave nothing marked.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    std::size_t instance = firstInstance;
    int ref = 0;
    for (const OutlineDraw& outline : plan.outlines) {
        // Runs from 1 to 255 and starts again at 1, skipping 0, the cleared stencil value.
        // Separate numbers let one outline show across its neighbour's mask.
        ref = ref % 255 + 1;
        glUniform3f(ou_.center, outline.center.x, outline.center.y, outline.center.z);
        // Mark the object's visible pixels, then draw the grown hull everywhere else.
        glStencilFunc(GL_ALWAYS, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUniform1f(ou_.width, 0.0f);
        for (std::size_t i = 0; i < outline.parts.size(); ++i)
            DrawRun(outline.parts[i], instance + i, 1);
        glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUniform1f(ou_.width, outline.width);
        glUniform4f(ou_.color, outline.color.r, outline.color.g, outline.color.b, outline.color.a);
        for (std::size_t i = 0; i < outline.parts.size(); ++i)
            DrawRun(outline.parts[i], instance + i, 1);
        instance += outline.parts.size();
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

// With first set, the whole window turns black, so areas outside the cameras' rectangles keep no
// old pixels. Later cameras clear only their own rectangle.
void GlRenderer::Draw(const FramePlan& plan, bool first) {
    stats_ = {};
    const Rect& r = plan.camera.pixelRect;
    if (first) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    // glViewport does not limit glClear; the scissor does, and keeps the clear below inside this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    const Color bg = plan.camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);

    if (plan.sky) DrawSky(plan);

    UploadInstances(plan);
    SetSceneUniforms(plan);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // An item's position in plan.opaque is also its instance index. For items A A B, the first
    // step finds j = 2 and draws two copies from instance 0, then B from instance 2.
    for (std::size_t i = 0; i < plan.opaque.size();) {
        std::size_t j = i + 1;
        while (j < plan.opaque.size() && SameRun(plan.opaque[i], plan.opaque[j])) ++j;
        SetMaterial(plan.opaque[i]);
        DrawRun(plan.opaque[i], i, j - i);
        i = j;
    }

    const std::size_t transparentBase = plan.opaque.size();
    DrawOutlines(plan, transparentBase + plan.transparent.size());

    if (!plan.transparent.empty()) {
        glUseProgram(surface_.id());
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage builds up: 0.5 over 1.0 gives 0.5 + 1.0 * 0.5
        // = 1.0, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        for (std::size_t i = 0; i < plan.transparent.size(); ++i) {
            SetMaterial(plan.transparent[i]);
            DrawRun(plan.transparent[i], transparentBase + i, 1);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    // frames_ counts Draw calls, so with two cameras Collect runs every 60 window frames.
    if (++frames_ % 120 == 0) resources_->Collect();
}

Texture GlRenderer::ReadBackBuffer(int width, int height) {
    std::vector<Color32> pixels(std::size_t(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (Color32& p : pixels) p.a = 255; // the window is opaque whatever the blending left in alpha
    Texture out;
    out.SetPixels(width, height, std::move(pixels));
    return out;
}

// The id survives a new texture version, as the upload refills the same GL texture, but it ends
// when Collect or the destructor of GlResources deletes it.
void* GlRenderer::TextureHandle(const std::shared_ptr<const Texture>& texture) {
    if (!resources_ || !texture) return nullptr;
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(resources_->TextureFor(texture)));
}

} // namespace engine
