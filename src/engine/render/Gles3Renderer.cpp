/*
 * Draws scenes and flat interface quads with OpenGL ES 3, and reads finished pictures back.
 * DrawFrame stores the window size and runs RenderFrame, which clears the window, draws the
 * cameras in order and then the overlays. For each camera, RenderCamera lets queue_ collect
 * batches, puts all their instances into one buffer and draws batch by batch, with the lines last.
 * The 3D and 2D paths share one vertex array and the context's global state, so each sets what it
 * needs before drawing. The calls need the renderer's GL context to be current.
 */
#include "engine/render/Gles3Renderer.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOrder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MotionTable.h"

namespace engine {
namespace {

// Places, animates and lights mesh vertices; uMode takes the numbers from ModeOf. The limb row is
// motion * uPartCount + part, so motion 2 and part 3 with 6 parts read row 15, and motion 0 leaves
// the mesh still. The array length 64 belongs with the row count UploadMotions sends. An upward
// face gets 0.42 + 0.22 + 0.5 * 0.84 = 1.06 of its colour, which is why the result is capped at 1.
const char* kVertex3d = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
layout(location = 4) in vec3 aPivot;
layout(location = 5) in vec4 iM0;
layout(location = 6) in vec4 iM1;
layout(location = 7) in vec4 iM2;
layout(location = 8) in vec4 iM3;
layout(location = 9) in vec4 iTint;
layout(location = 10) in vec4 iAnim;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uLightDir;
out vec4 vColor;
out vec3 vLocal;
out vec3 vWorld;

// Limb swings of the procedural motions, from the game's motion table: one row per part for each motion
// (uMotionCount rows of uPartCount): turning axis and swing, plus a base angle. iAnim.y is the motion's
// drive; the whole-body motion is already in the instance matrix.
uniform vec4 uLimb[64];
uniform float uLimbBase[64];
uniform int uMotionCount;
uniform int uPartCount;

vec3 turn(vec3 v, vec3 axis, float c, float s) { return v * c + cross(axis, v) * s + axis * dot(axis, v) * (1.0 - c); }

void animate(inout vec3 p, inout vec3 n) {
    int motion = int(iAnim.x + 0.5);
    int part = int(aPart + 0.5);
    if (motion <= 0 || motion >= uMotionCount || part >= uPartCount) return;
    int row = motion * uPartCount + part;
    vec4 limb = uLimb[row];
    float angle = uLimbBase[row] + limb.w * iAnim.y;
    float c = cos(angle), s = sin(angle);
    p = aPivot + turn(p - aPivot, limb.xyz, c, s);
    n = turn(n, limb.xyz, c, s);
}

void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec3 p = aPos;
    vec3 n = aNormal;
    if (uMode == 0) animate(p, n);
    vLocal = aPos;
    vec4 world = model * vec4(p, 1.0);
    gl_Position = uViewProj * world;
    vWorld = world.xyz;
    vec4 base = aColor * iTint * uColor;
    // The ground overlay takes the light like the lit ground it lies on.
    if (uMode == 0 || uMode == 2) {
        vec3 wn = normalize(mat3(model) * n);
        float diffuse = max(dot(wn, -uLightDir), 0.0);
        float sky = 0.5 + 0.5 * wn.y;
        vColor = vec4(min(base.rgb * (0.42 + 0.22 * sky + 0.5 * diffuse), vec3(1.0)), base.a);
    } else {
        vColor = base;
    }
}
)";

// With uCutoff 0.6 the overlay starts 3 local units from the centre and is opaque 0.015 units
// further out. The blob shadow keeps its full alpha to radius 0.45 and is gone at 1. Fog from 20
// to 60 mixes in a quarter of its colour at distance 30; the test on uFog also keeps the division
// away from zero.
const char* kFragment3d = R"(#version 300 es
precision highp float;
precision highp int;
in vec4 vColor;
in vec3 vLocal;
in vec3 vWorld;
uniform int uMode;
uniform float uCutoff;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uMode == 2) {
        // Ground overlay, 10 units across: paints the background outside the ring's share of its half-width.
        float r = length(vLocal.xz) / 5.0;
        float a = smoothstep(uCutoff, uCutoff + 0.003, r);
        if (a <= 0.0) discard;
        c.a *= a;
    } else if (uMode == 3) {
        float r = length(vLocal.xz);
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
    }
    // Per pixel: the ground's few large triangles would bend a fog worked out at their corners.
    if (uFog.y > uFog.x) c.rgb = mix(c.rgb, uFogColor, clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
    oColor = c;
}
)";

// Canvas positions start at the top left with y down, so y is turned over for GL: on a canvas 1080
// wide, x = 270 lands at -0.5. Locations 0 to 3 carry other data here than in the 3D shader, so
// each path has to set its pointers again.
const char* kVertex2d = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aClip;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
out vec2 vPos;
out vec3 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPos = aPos;
    vClip = aClip;
    gl_Position = vec4(aPos.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPos.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

// vClip holds the mask's centre and radius in canvas units, and a radius of 0 means no mask.
// fwidth(d) is the canvas distance one pixel covers, so alpha falls from 1 to 0 across one pixel
// and is 0.5 exactly on the rim. The lower bound keeps the divisor above zero.
const char* kFragment2d = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 vUv;
in vec4 vColor;
in vec2 vPos;
in vec3 vClip;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
    if (vClip.z > 0.0) {
        // A round mask: one screen pixel of soft rim.
        float d = distance(vPos, vClip.xy);
        oColor.a *= clamp((vClip.z - d) / max(fwidth(d), 1e-3) + 0.5, 0.0, 1.0);
    }
}
)";

// Returns 0 after logging the driver's message, which is cut to the size of the local buffer. Link
// checks for that 0.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("shader compile failed: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (!status) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("shader link failed: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// These numbers are the uMode values both 3D shaders compare against, so a new shading needs a
// case here and a branch there. A value outside the enum is drawn as lit.
int ModeOf(Shading shading) {
    switch (shading) {
        case Shading::Lit:
            return 0;
        case Shading::Unlit:
            return 1;
        case Shading::GroundOverlay:
            return 2;
        case Shading::BlobShadow:
            return 3;
    }
    return 0;
}

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as
// a byte offset into that buffer.
void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

// If either program fails to link, the constructor stops with ok_ false, before it creates buffers
// or the white texture. RenderFrame, RenderCamera and DrawQuads2D test ok_ and then draw nothing.
Gles3Renderer::Gles3Renderer() {
    program3d_ = Link(kVertex3d, kFragment3d);
    program2d_ = Link(kVertex2d, kFragment2d);
    ok_ = program3d_ && program2d_;
    if (!ok_) return;
    // A uniform the shader compiler dropped gets location -1, which the glUniform calls ignore.
    uViewProj_ = glGetUniformLocation(program3d_, "uViewProj");
    uColor_ = glGetUniformLocation(program3d_, "uColor");
    uMode_ = glGetUniformLocation(program3d_, "uMode");
    uCutoff_ = glGetUniformLocation(program3d_, "uCutoff");
    uLightDir_ = glGetUniformLocation(program3d_, "uLightDir");
    uEye_ = glGetUniformLocation(program3d_, "uEye");
    uFog_ = glGetUniformLocation(program3d_, "uFog");
    uFogColor_ = glGetUniformLocation(program3d_, "uFogColor");
    uLimb_ = glGetUniformLocation(program3d_, "uLimb");
    uLimbBase_ = glGetUniformLocation(program3d_, "uLimbBase");
    uMotionCount_ = glGetUniformLocation(program3d_, "uMotionCount");
    uPartCount_ = glGetUniformLocation(program3d_, "uPartCount");
    uCanvas_ = glGetUniformLocation(program2d_, "uCanvas");
    uTexture_ = glGetUniformLocation(program2d_, "uTexture");

    glGenVertexArrays(1, &vao_);
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    instanceBuffer_ = buffers[0];
    identityBuffer_ = buffers[1];
    lineBuffer_ = buffers[2];
    quadBuffer_ = buffers[3];
    // Lines go through the instanced shader too, so they need one instance to read. DrawLines
    // binds this default one, which is uploaded once.
    const InstanceData identity{};
    glBindBuffer(GL_ARRAY_BUFFER, identityBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);

    // Stands in for a missing texture: multiplying by white leaves a quad's own colour as it is.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    instances_.reserve(4096);
}

// The GL context must still be current here. Slots emptied by DestroyTexture hold zero names and
// are skipped.
Gles3Renderer::~Gles3Renderer() {
    for (Texture& t : textures_) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.tex) glDeleteTextures(1, &t.tex);
    }
    for (auto& [serial, gpu] : meshes_) glDeleteBuffers(1, &gpu.buffer);
    GLuint buffers[4] = {instanceBuffer_, identityBuffer_, lineBuffer_, quadBuffer_};
    glDeleteBuffers(4, buffers);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    if (program3d_) glDeleteProgram(program3d_);
    if (program2d_) glDeleteProgram(program2d_);
}

// Ids are the slot index plus one, so id 3 is textures_[2] and 0 means no texture. Emptied slots
// give nullptr as well. The pointer holds only until the next CreateTexture, which may move the
// vector.
const Gles3Renderer::Texture* Gles3Renderer::Find(uint32_t id) const {
    if (id == 0 || id > textures_.size() || !textures_[id - 1].tex) return nullptr;
    return &textures_[id - 1];
}

// Pixels are tightly packed, four bytes each, and a null rgba reserves storage with undefined
// contents, as CreateRenderTarget wants. Sizes below 1 are raised to 1. New textures are appended
// and emptied slots are not reused, so an old id can't come to mean another picture.
uint32_t Gles3Renderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    Texture t;
    t.size = {std::max(1, width), std::max(1, height)};
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.size.x, t.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_.push_back(t);
    return static_cast<uint32_t>(textures_.size());
}

void Gles3Renderer::UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint8_t* rgba) {
    const Texture* t = Find(id);
    if (!t || !rgba) return;
    // Clip the block to the texture, keeping the source rows in step.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // Example: a block 10 wide at x = -4 on a 64 wide texture gives x0 = 0 and x1 = 6. Four source
    // pixels are skipped in each row, while the row length stays 10 so the next row starts in the
    // right place. A block wholly outside leaves an empty range and uploads nothing.
    const int x1 = std::min(t->size.x, x + width), y1 = std::min(t->size.y, y + height);
    if (x1 <= x0 || y1 <= y0) return;
    glBindTexture(GL_TEXTURE_2D, t->tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0 - x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0 - y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The unpack settings belong to the context, not the texture; left set, they would skew the
    // next upload, such as the one in CreateTexture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Empties the slot but keeps it in the vector, so the ids of later textures stay valid. A quad
// that still names this id is drawn with the white texture. An unknown or already destroyed id
// does nothing.
void Gles3Renderer::DestroyTexture(uint32_t id) {
    if (!Find(id)) return;
    Texture& t = textures_[id - 1];
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    glDeleteTextures(1, &t.tex);
    t = Texture{};
}

// An unknown or destroyed id gives a size of zero.
glm::ivec2 Gles3Renderer::TextureSize(uint32_t id) const {
    const Texture* t = Find(id);
    return t ? t->size : glm::ivec2(0);
}

// The colour attachment is an ordinary texture, so the returned id can be drawn into by a camera
// and also used as a quad's picture.
uint32_t Gles3Renderer::CreateRenderTarget(int width, int height) {
    const uint32_t id = CreateTexture(width, height, nullptr);
    // Taken only after CreateTexture has returned, because its push_back may move the slots.
    Texture& t = textures_[id - 1];
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.size.x, t.size.y);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Incompleteness is only logged; the id is returned either way.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target ", width, "x", height, " is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return id;
}

glm::ivec4 Gles3Renderer::Viewport() const {
    return SafeViewport(drawable_);
}

// Uniform values stay in the program between frames, so the table is sent only when its version
// changes. glUniform writes to the program in use, so program3d_ must be bound first, as
// RenderCamera does.
void Gles3Renderer::UploadMotions() {
    if (motionVersion_ == MotionTable::version()) return;
    motionVersion_ = MotionTable::version();
    const MotionTable& table = MotionTable::Current();
    constexpr int kRows = MotionTable::kMaxMotions * MotionTable::kMaxParts;
    // Zero-filled at full size, so a shorter table also overwrites the rows an earlier, longer one
    // left. The table may hold at most kRows limbs, since the loop writes by index.
    std::array<glm::vec4, kRows> limbs{};
    std::array<float, kRows> bases{};
    for (size_t i = 0; i < table.limbs.size(); ++i) {
        limbs[i] = glm::vec4(table.limbs[i].axis, table.limbs[i].swing);
        bases[i] = table.limbs[i].base;
    }
    glUniform4fv(uLimb_, kRows, glm::value_ptr(limbs[0]));
    glUniform1fv(uLimbBase_, kRows, bases.data());
    glUniform1i(uMotionCount_, table.motionCount());
    glUniform1i(uPartCount_, table.partCount);
}

// Finds the mesh's buffer by serial, makes it on first use and uploads the vertices again only
// when the version has moved. Code that edits a mesh's vertices therefore has to raise its version
// to be seen. vao_ must be bound, because the attribute setup is recorded there.
void Gles3Renderer::BindMesh(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.serial()];
    if (!gpu.buffer) glGenBuffers(1, &gpu.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    if (gpu.version != mesh.version()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        gpu.version = mesh.version();
    }
    SetMeshAttributes();
}

// The pointers refer to whichever buffer is bound to GL_ARRAY_BUFFER at this moment, so callers
// bind the mesh or line buffer first. The locations match those in kVertex3d.
void Gles3Renderer::SetMeshAttributes() {
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, part)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, pivot)));
}

// A matrix attribute takes one location per column, hence 5 to 8, with tint at 9 and animation at
// 10. Divisor 1 moves on once per instance instead of once per vertex. byteOffset selects a
// batch's first instance, since ES 3.0 draw calls have no base instance argument.
void Gles3Renderer::BindInstanceAttributes(unsigned buffer, std::size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(5 + i);
        glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(byteOffset + offsetof(InstanceData, model) + sizeof(glm::vec4) * i));
        glVertexAttribDivisor(5 + i, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(InstanceData, tint)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(InstanceData, animation)));
    glVertexAttribDivisor(10, 1);
}

void Gles3Renderer::RenderCamera(Scene& scene, Camera& camera) {
    if (!ok_) return;
    // Where the camera draws: a render target (stored top row first, like uploaded pictures) or the canvas.
    glm::ivec4 area;
    bool flipped = false;
    // An id that is unknown or names a plain texture without a framebuffer falls through to the
    // window.
    if (const Texture* target = Find(camera.targetTexture); target && target->fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        const glm::vec2 size(target->size);
        area = {static_cast<int>(camera.rect.x * size.x), static_cast<int>(camera.rect.y * size.y),
                static_cast<int>(camera.rect.z * size.x), static_cast<int>(camera.rect.w * size.y)};
        flipped = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The 3D view fills the whole window, under notches too; only the interface keeps to the safe area.
        area = {0, 0, drawable_.x, drawable_.y};
    }
    if (area.z <= 0 || area.w <= 0) return;
    // Has to be set before queue_.Build and projectionMatrix, which work from this camera; the
    // area check above keeps the divisor from being zero.
    camera.aspect = static_cast<float>(area.z) / static_cast<float>(area.w);
    glViewport(area.x, area.y, area.z, area.w);
    // glClear ignores the viewport but obeys the scissor box, so this limits the clear to the
    // camera's own area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.z, area.w);
    glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                 camera.backgroundColor.a);
    // Clearing depth also obeys the depth mask, so writing has to be on first.
    glDepthMask(GL_TRUE);
    // Depth is cleared for each camera but colour only on request, so a later camera can draw on
    // top of an earlier one's picture.
    glClear((camera.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    queue_.Build(scene, camera);
    glm::mat4 projection = camera.projectionMatrix();
    // Mirrors y after projection, so the top of the view lands in the target's first row.
    if (flipped) projection = glm::scale(glm::mat4(1.0f), {1.0f, -1.0f, 1.0f}) * projection;
    const glm::mat4 viewProj = projection * camera.viewMatrix();

    glUseProgram(program3d_);
    glBindVertexArray(vao_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light));
    const glm::vec3 eye = camera.transform().position();
    glUniform3fv(uEye_, 1, glm::value_ptr(eye));
    glUniform2f(uFog_, camera.fogStart, camera.fogEnd);
    glUniform3fv(uFogColor_, 1, glm::value_ptr(glm::vec3(camera.fogColor)));
    // Must follow glUseProgram above, since it writes uniforms.
    UploadMotions();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces are wound clockwise on screen in the left-handed view; a flipped target mirrors that.
    glFrontFace(flipped ? GL_CCW : GL_CW);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an empty target
    // leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Packs the instances of all batches into one upload. The draw loop walks the batches in the
    // same order, which is what makes its running offset correct.
    instances_.clear();
    for (const DrawBatch* b : queue_.batches())
        instances_.insert(instances_.end(), b->instances.begin(), b->instances.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                 instances_.data(), GL_STREAM_DRAW);

    // Counts the instances of the batches already drawn: after batches of 3 and 5, the third
    // starts at instance 8.
    std::size_t first = 0;
    for (const DrawBatch* b : queue_.batches()) {
        const Material& m = *b->material;
        // A material not marked transparent still blends when its colour's alpha is below 1.
        const bool blend = m.transparent || m.color.a < 1.0f;
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
        // Flat overlays and shadows are seen from above only; see-through shells show their inside too.
        if (m.transparent && m.shading == Shading::Lit)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glUniform1i(uMode_, ModeOf(m.shading));
        glm::vec4 color = m.color;
        // Only the ground overlay reads its named properties; other batches skip the lookups.
        if (m.shading == Shading::GroundOverlay) {
            // The overlay paints with its background colour and falls back to the material's own
            // when that isn't set. The default cutoff of 1 puts the edge at the full half-width.
            color = m.GetColor("_BackgroundColor", m.color);
            glUniform1f(uCutoff_, m.GetFloat("_BackgroundCutoff", 1.0f));
        }
        glUniform4fv(uColor_, 1, glm::value_ptr(color));
        BindMesh(*b->mesh);
        BindInstanceAttributes(instanceBuffer_, first * sizeof(InstanceData));
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(b->mesh->vertices.size()),
                              static_cast<GLsizei>(b->instances.size()));
        first += b->instances.size();
    }
    // Lines come after the batches because they blend over what is already there. They also rely
    // on the program, vertex array and blend function set above.
    DrawLines(queue_.lines());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Added rather than assigned, since several cameras share a frame; RenderFrame resets the
    // counts.
    stats_.drawCalls += queue_.drawCalls();
    stats_.triangles += queue_.triangles();
    if (flipped) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws each line as unlit, blended triangles visible from both sides. Depth is still tested but
// not written, so solid objects hide lines while lines don't hide each other. RenderCamera
// restores the depth mask and blending afterwards.
void Gles3Renderer::DrawLines(const std::vector<const LineRenderer*>& lines) {
    if (lines.empty()) return;
    glUniform1i(uMode_, 1);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const LineRenderer* line : lines) {
        // A band on the ground plane, its segments joined.
        bandPoints_.clear();
        line->BuildBand(bandPoints_, 0.05f);
        lineVertices_.clear();
        // White vertices let uColor alone decide the line's colour; the normal, part and pivot are
        // fillers that unlit mode doesn't use.
        for (const glm::vec3& p : bandPoints_)
            lineVertices_.push_back({p, {0, 1, 0}, 0xffffffffu, 0.0f, {0, 0, 0}});
        if (lineVertices_.empty()) continue;
        glUniform4fv(uColor_, 1, glm::value_ptr(line->color));
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
        // Refilling the one buffer for each line is fine: glBufferData gives it new storage, and
        // draws already issued keep their data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(MeshVertex)),
                     lineVertices_.data(), GL_STREAM_DRAW);
        SetMeshAttributes();
        BindInstanceAttributes(identityBuffer_, 0);
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices_.size()), 1);
    }
}

// Paints quads in the order given, over the window's safe box. quads must hold count entries, with
// corners in canvas units; an empty canvas is refused because the shader divides by its size.
void Gles3Renderer::DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2 canvasSize) {
    if (!ok_ || count == 0 || canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) return;
    const glm::ivec4 box = Viewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The box measures y from the top and GL from the bottom: in a window 2000 high, a box at y
    // 120 with height 1800 starts at 2000 - 120 - 1800 = 80.
    glViewport(box.x, drawable_.y - box.y - box.w, box.z, box.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program2d_);
    glBindVertexArray(vao_);
    // The 3D path leaves these arrays enabled and pointing at mesh and instance buffers. Location
    // 3 is set up again below for the round mask.
    for (int i = 3; i <= 10; ++i) glDisableVertexAttribArray(i);
    glUniform2f(uCanvas_, canvasSize.x, canvasSize.y);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);

    quadVertices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Quad2D& q = quads[i];
        const glm::vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        // Splits the quad along the diagonal from corner 0 to corner 2. Corners must go round the
        // edge in order, with uv0 at corner 0 and uv1 at corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) quadVertices_.push_back({q.corners[k], uv[k], q.color, q.roundClip});
    }
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(Vertex2D)),
                 quadVertices_.data(), GL_STREAM_DRAW);
    constexpr GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex2D, clip)));

    // One draw per run of quads with the same texture keeps the painter's order.
    std::size_t start = 0;
    // Textures A, A, B, A make three draws; joining the last A to the first two would put it
    // beneath B.
    while (start < count) {
        std::size_t end = start + 1;
        while (end < count && quads[end].texture == quads[start].texture) ++end;
        const Texture* t = Find(quads[start].texture);
        glBindTexture(GL_TEXTURE_2D, t ? t->tex : white_);
        // Six vertices per quad: a run from quad 2 up to 5 starts at vertex 12 and draws 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        ++stats_.drawCalls;
        stats_.triangles += 2L * static_cast<long>(end - start);
        start = end;
    }
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(3);
    glDisable(GL_BLEND);
}

// Counts start at zero and reach lastStats_ only after the overlays, so it holds the totals of a
// finished frame. Without working programs lastStats_ stays as it was.
void Gles3Renderer::RenderFrame(Scene& scene) {
    stats_ = {};
    if (!ok_) return;
    // Clears the whole window to opaque black, so areas no camera paints don't show an old frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The list is reused by the next CameraOrder::For call, so nothing run inside this loop may
    // call it.
    for (Camera* camera : CameraOrder::For(scene)) RenderCamera(scene, *camera);
    RunOverlays();
    lastStats_ = stats_;
}

// The size goes in first because the viewport, the camera aspect and the safe box are all worked
// out from drawable_.
void Gles3Renderer::DrawFrame(Scene& scene, glm::ivec2 drawableSize) {
    SetDrawableSize(drawableSize);
    RenderFrame(scene);
}

// Reads the window's back buffer, so it must run after the frame is drawn and before the buffers
// are swapped, when the contents may become undefined. False is returned without a log line when
// the window has no area.
bool Gles3Renderer::SaveFrame(const std::string& path) {
    const int w = drawable_.x, h = drawable_.y;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; the picture file wants the top row first, and opaque.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With three rows, picture row 0 copies GL row 2, row 1 copies row 1 and row 2 copies row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("could not write the screenshot ", path);
        return false;
    }
    return true;
}

// Works only for render targets, since the pixels are read through the framebuffer; otherwise it
// returns false and leaves rgba untouched. No row swap is needed as in SaveFrame, because
// RenderCamera already draws targets with the top row first. The window framebuffer is bound again
// at the end.
bool Gles3Renderer::ReadTexture(uint32_t id, std::vector<uint8_t>& rgba) {
    const Texture* t = Find(id);
    if (!t || !t->fbo) return false;
    rgba.resize(static_cast<size_t>(t->size.x) * static_cast<size_t>(t->size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->size.x, t->size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
