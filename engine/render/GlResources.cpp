/*
 * Caches one GPU copy per mesh or texture under the object's address, with a weak pointer and a
 * version number beside it. MeshFor and TextureFor compare both and call Upload when either
 * differs. The weak pointer does not keep the object alive, so dead entries stay until Collect
 * frees them. The GL context must be current for this work, the destructor included.
 */
#include "engine/render/GlResources.h"

#include <cstring>
#include <vector>

namespace engine {

// A texel of 255 reads as 1.0, so multiplying by the white texture changes nothing and untextured
// items can share the textured shader.
GlResources::GlResources() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceBuffer_);
}

GlResources::~GlResources() {
    for (auto& [key, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (auto& [key, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void GlResources::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    std::vector<std::uint8_t> bytes(mesh.vertices.size() * VertexStride);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Vertices past the end of a short or empty array keep these defaults: a normal pointing
        // up and a uv of zero.
        float f[8] = {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z, 0, 1, 0, 0, 0};
        if (i < mesh.normals.size()) {
            f[3] = mesh.normals[i].x;
            f[4] = mesh.normals[i].y;
            f[5] = mesh.normals[i].z;
        }
        if (i < mesh.uv.size()) {
            f[6] = mesh.uv[i].x;
            f[7] = mesh.uv[i].y;
        }
        const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255, 255);
        // Vertex 2 starts at byte 72: its eight floats fill bytes 72 to 103 and its colour begins
        // at 104.
        std::uint8_t* out = bytes.data() + i * VertexStride;
        std::memcpy(out, f, sizeof f);
        const std::uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
        std::memcpy(out + 32, rgba, 4);
    }
    // The attribute pointers and the index buffer binding below are recorded in this vertex array,
    // so a draw has only to bind it and aim the instance attributes.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, VertexStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, VertexStride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, VertexStride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, VertexStride,
                          reinterpret_cast<void*>(32));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // The instance attributes are pointed at the shared instance buffer per draw.
    for (GLuint location = 4; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    gpu.version = mesh.version();
}

// A new mesh may land at the address of a dead one and even carry the same version. The dead owner
// locks to null and so differs from mesh, which forces a new upload into the old GL names. mesh
// must not be null, and the returned reference ends when Collect erases the entry.
const GlResources::GpuMesh& GlResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    const auto owner = gpu.owner.lock();
    if (owner != mesh || gpu.version != mesh->version() || !gpu.vao) {
        gpu.owner = mesh;
        Upload(gpu, *mesh);
    }
    return gpu;
}

// filter and repeat are read only here, so changing them shows on the GPU with the next upload,
// not before.
void GlResources::Upload(GpuTexture& gpu, const Texture& texture) {
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    const bool point = texture.filter == TextureFilter::Point;
    // The mipmapped filter needs the full chain; without it the texture is incomplete and would
    // sample as black.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture.version();
}

GLuint GlResources::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    GpuTexture& gpu = textures_[texture.get()];
    const auto owner = gpu.owner.lock();
    if (owner != texture || gpu.version != texture->version() || !gpu.id) {
        gpu.owner = texture;
        Upload(gpu, *texture);
    }
    return gpu.id;
}

// Erasing an entry frees no GL object by itself, so the names are deleted first, while the entry
// still holds them.
void GlResources::Collect() {
    std::erase_if(meshes_, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vertexBuffer);
        glDeleteBuffers(1, &entry.second.indexBuffer);
        return true;
    });
    std::erase_if(textures_, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

} // namespace engine
