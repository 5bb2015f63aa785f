/*
 * Measures frame time, work time, draw calls, triangles and memory, shows them on a label and sums
 * them up for a closing report. Install registers two hooks that share one Meter: FrameStarted
 * closes the previous frame's figures and stamps the new frame, and FrameDrawn notes how long the
 * work up to drawing took. FrameStarted also builds the label whenever none is registered, so the
 * figures carry on from scene to scene. The label compares a version number and rewrites its text
 * only when new averages are out.
 */
#include "game/ui/hud/StatsOverlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/HudStyle.h"

namespace Tavrin {
namespace {

// The first second holds the start-up (meshes uploaded, buffers grown): the run's summary leaves it out.
constexpr long kWarmUpFrames = 60;
constexpr double kShowEverySeconds = 0.5;

// A steady clock does not jump when the system time is changed. Only differences between two
// readings mean anything.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Reads the resident size that Linux lists in kB. Where the file or the entry is missing the
// result is 0, which FrameStarted takes as no reading yet.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        // Drops the rest of the line, so that the next word read is a key again.
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

// Times are totals, to be divided by frames later, whereas drawCalls and triangles hold the latest
// frame's values.
struct Sums {
    long frames = 0;
    double frameMs = 0.0, workMs = 0.0, worstFrameMs = 0.0, worstWorkMs = 0.0;
    int drawCalls = 0, peakDrawCalls = 0;
    long triangles = 0, peakTriangles = 0;

    void Add(double frame, double work, int calls, long tris) {
        ++frames;
        frameMs += frame;
        workMs += work;
        worstFrameMs = std::max(worstFrameMs, frame);
        worstWorkMs = std::max(worstWorkMs, work);
        drawCalls = calls;
        triangles = tris;
        peakDrawCalls = std::max(peakDrawCalls, calls);
        peakTriangles = std::max(peakTriangles, tris);
    }
};

// window is cleared at each refresh of the label, while run lasts until the report. A negative
// frameStart means that no frame has begun, and label is a plain pointer that the overlay sets and
// clears itself.
struct Meter {
    engine::Renderer* renderer = nullptr;
    StatsOverlay* label = nullptr;
    double frameStart = -1.0;
    double lastWorkMs = 0.0;
    bool drawPending = false;
    long frames = 0;
    double windowStart = 0.0;
    Sums window, run;
    FrameFigures shown;
    long shownVersion = 0;
    double residentMb = 0.0;
};

Meter& meter() {
    static Meter m;
    return m;
}

}  // namespace

void StatsOverlay::Install(engine::App& app, engine::Renderer& renderer) {
    // Starts every figure from zero. Only the renderer's address is kept, so it has to outlive the
    // frame hook.
    meter() = Meter{};
    meter().renderer = &renderer;
    app.AddFrameHook(&StatsOverlay::FrameStarted);
    renderer.AddOverlay(&StatsOverlay::FrameDrawn);
}

const FrameFigures& StatsOverlay::shown() {
    return meter().shown;
}

std::string StatsOverlay::Describe(const FrameFigures& f) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "draw calls %d   triangles %.1fk   frame %.1f ms   work %.1f ms   memory %.0f MB",
                  f.drawCalls, static_cast<double>(f.triangles) / 1000.0, f.frameMs, f.workMs, f.residentMb);
    return line;
}

void StatsOverlay::Report(std::ostream& out) {
    const Meter& m = meter();
    const Sums& r = m.run;
    // A run that ends within the warm-up has measured no frames; dividing by 1 then prints zeros.
    const double n = static_cast<double>(std::max(1L, r.frames));
    char line[300];
    std::snprintf(
        line, sizeof line,
        "stats: %ld frames measured, draw calls peak %d, triangles peak %ld, frame mean %.2f ms worst "
        "%.2f ms, work mean %.2f ms worst %.2f ms, resident %.0f MB after start-up",
        r.frames, r.peakDrawCalls, r.peakTriangles, r.frameMs / n, r.worstFrameMs, r.workMs / n,
        r.worstWorkMs, m.residentMb);
    out << line << '\n';
}

void StatsOverlay::FrameStarted(engine::App& app) {
    Meter& m = meter();
    const double now = NowSeconds();
    // The first call has no earlier frame to close and only starts the clock.
    if (m.frameStart >= 0.0 && m.renderer) {
        const double frameMs = 1000.0 * (now - m.frameStart);
        const engine::FrameStats& stats = m.renderer->lastFrameStats();
        // The renderer's figures and lastWorkMs still belong to the frame that has just ended,
        // like frameMs.
        m.window.Add(frameMs, m.lastWorkMs, stats.drawCalls, stats.triangles);
        // m.frames counts the calls before this one, so the first 60 calls add nothing to the run.
        // Memory is read once, at the call where the run begins.
        if (m.frames >= kWarmUpFrames) m.run.Add(frameMs, m.lastWorkMs, stats.drawCalls, stats.triangles);
        if (m.frames == kWarmUpFrames) m.residentMb = ResidentMegabytes();
        if (now - m.windowStart >= kShowEverySeconds) {
            const double n = static_cast<double>(std::max(1L, m.window.frames));
            // The times are means over the window: 30 frames totalling 510 ms show as 17.0 ms.
            // Memory is read anew for each window until the warm-up reading exists.
            m.shown = {.drawCalls = m.window.drawCalls,
                       .triangles = m.window.triangles,
                       .frameMs = m.window.frameMs / n,
                       .workMs = m.window.workMs / n,
                       .residentMb = m.residentMb > 0.0 ? m.residentMb : ResidentMegabytes()};
            ++m.shownVersion;
            m.window = {};
            m.windowStart = now;
        }
    } else {
        m.windowStart = now;
    }
    m.frameStart = now;
    // Lets FrameDrawn count one drawing for this frame.
    m.drawPending = true;
    ++m.frames;

    if (m.label) return;
    // A new scene: the label goes on an overlay canvas of its own, so that the game's interface, which the
    // bot and scripts read, stays as it is.
    engine::Scene& scene = app.scene();
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = engine::Canvas::CreateObject(scene, "StatsCanvas", nullptr);
    root.gameObject().AddComponent<engine::Canvas>().MakeOverlay();
    engine::Transform* parent = &root.transform();
    engine::RectTransform& rect = engine::Canvas::CreateObject(scene, "Stats", parent);
    // One line along the top edge, above the currency header, where no screen puts anything a player needs.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    // The anchors span the full width, so -32 leaves 16 units free on either side; 28 is the
    // height.
    rect.SetSizeDelta({-32.0f, 28.0f});
    rect.SetAnchoredPosition({0.0f, -2.0f});
    rect.gameObject().AddComponent<StatsOverlay>();
}

void StatsOverlay::FrameDrawn(engine::Renderer&) {
    Meter& m = meter();
    // A screenshot draws the last frame again: only the first drawing of a frame counts.
    if (!m.drawPending) return;
    m.drawPending = false;
    // Time from here to the next frame's start counts as frame time but not as work.
    m.lastWorkMs = 1000.0 * (NowSeconds() - m.frameStart);
}

void StatsOverlay::Awake() {
    meter().label = this;
    text_ = &gameObject().AddComponent<engine::Text>();
    text_->SetFontSize(22.0f);
    text_->SetWrap(false);
    text_->SetAlignment(engine::TextAlign::UpperRight);
    text_->raycastTarget = false;
    // White on a dark rim reads over the bright arenas and the dark screens alike.
    text_->color = {1.0f, 1.0f, 1.0f, 1.0f};
    text_->outlineColor = kArenaTextOutline;
    // A label in a new scene shows the last averages at once instead of waiting for the next
    // window.
    text_->SetText(Describe(meter().shown));
}

void StatsOverlay::LateUpdate() {
    const Meter& m = meter();
    if (shownVersion_ == m.shownVersion) return;
    shownVersion_ = m.shownVersion;
    text_->SetText(Describe(m.shown));
}

void StatsOverlay::OnDestroy() {
    // Clears the pointer only if it is still this label's, so a label registered since then is
    // kept.
    if (meter().label == this) meter().label = nullptr;
}

}  // namespace Tavrin
