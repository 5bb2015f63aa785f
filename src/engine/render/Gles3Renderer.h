#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/WindowSurface.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer;

/// The OpenGL ES 3.0 back end. Needs a current GL context when made and for every call. Each batch of the
/// render queue is one instanced draw; the interface's quads are grouped into one draw per texture run.
class Gles3Renderer : public Renderer, public WindowSurface {
  public:
    Gles3Renderer();
    ~Gles3Renderer() override;
    /// False when the shaders did not build (the log says why).
    bool ok() const { return ok_; }

    uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(uint32_t id) override;
    glm::ivec2 TextureSize(uint32_t id) const override;
    void DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2 canvasSize) override;
    uint32_t CreateRenderTarget(int width, int height) override;
    void RenderCamera(Scene& scene, Camera& camera) override;
    void RenderFrame(Scene& scene) override;
    void SetDrawableSize(glm::ivec2 size) override { drawable_ = size; }
    glm::ivec4 Viewport() const override;

    void DrawFrame(Scene& scene, glm::ivec2 drawableSize) override;
    bool SaveFrame(const std::string& path) override;
    /// Reads a render target's pixels, top row first (tests and tools).
    bool ReadTexture(uint32_t id, std::vector<uint8_t>& rgba);

  private:
    struct Texture {
        unsigned tex = 0;
        unsigned fbo = 0;
        unsigned depth = 0;
        glm::ivec2 size{0};
    };
    struct Vertex2D {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec3 clip;
    };

    const Texture* Find(uint32_t id) const;
    void BindMesh(const Mesh& mesh);
    /// Hands the motion table to the 3D program when the game has changed it.
    void UploadMotions();
    void DrawLines(const std::vector<const LineRenderer*>& lines);
    void BindInstanceAttributes(unsigned buffer, std::size_t byteOffset);
    void SetMeshAttributes();

    bool ok_ = false;
    unsigned program3d_ = 0, program2d_ = 0;
    int uViewProj_ = -1, uColor_ = -1, uMode_ = -1, uCutoff_ = -1, uLightDir_ = -1;
    int uEye_ = -1, uFog_ = -1, uFogColor_ = -1;
    int uLimb_ = -1, uLimbBase_ = -1, uMotionCount_ = -1, uPartCount_ = -1;
    /// The MotionTable version last handed to the shader.
    uint32_t motionVersion_ = 0;
    int uCanvas_ = -1, uTexture_ = -1;
    unsigned vao_ = 0, instanceBuffer_ = 0, identityBuffer_ = 0, lineBuffer_ = 0, quadBuffer_ = 0;
    unsigned white_ = 0;
    std::vector<Texture> textures_;
    glm::ivec2 drawable_{720, 1280};
    RenderQueue queue_;
    std::vector<InstanceData> instances_;
    std::vector<MeshVertex> lineVertices_;
    std::vector<glm::vec3> bandPoints_;
    std::vector<Vertex2D> quadVertices_;
    struct GpuMesh {
        unsigned buffer = 0;
        uint32_t version = 0;
    };
    std::unordered_map<uint64_t, GpuMesh> meshes_;
};

}  // namespace engine
