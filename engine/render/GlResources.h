// engine/render/GlResources.h
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// GPU copies of meshes and textures, made on first draw and refreshed when the CPU side's
// version changes. Entries whose mesh or texture is gone are dropped by Collect().
class GlResources final {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint32_t version = 0;
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    };

    // Binds nothing; the caller binds the VAO.
    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture);
    GLuint whiteTexture() const { return white_; }
    // The per-instance buffer every VAO reads its model matrices from.
    GLuint instanceBuffer() const { return instanceBuffer_; }

    void Collect();
    std::size_t meshCount() const { return meshes_.size(); }

    // Byte layout of one vertex and one instance.
    static constexpr GLsizei VertexStride = 36;   // position, normal, uv, rgba8
    static constexpr GLsizei InstanceStride = 64; // the model matrix

private:
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        std::uint32_t version = 0;
        GLuint id = 0;
    };
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    void Upload(GpuTexture& gpu, const Texture& texture);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint instanceBuffer_ = 0;
};

} // namespace engine
