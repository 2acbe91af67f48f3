#include "platform/render/GlRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlScenePainter.h"
#include "platform/render/GlUiPainter.h"
#include "platform/render/UiTheme.h"
#include "platform/widgets/UiSystem.h"

#include <SDL.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

/// Puts llvmpipe's rasteriser threads ("llvmpipe-0", "llvmpipe-1", ...) of this process one
/// on each core it may use. Left to the scheduler, two of them now and then shared a core
/// while another idled: on two cores about one frame in ten took 1.8 times as long. Only
/// when the threads and the usable cores are as many: with spare cores the scheduler has
/// room, and with fewer cores than threads they would share anyway. Returns how many threads
/// were placed.
int SpreadRasterThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Process id 0 means the calling thread, whose mask stands for the cores the process may use.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    std::vector<std::pair<int, pid_t>> threads;  // (the thread's number, its id)
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty loop, hence no threads
    // and a return of 0.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe-", 0) != 0) continue;
        // The prefix "llvmpipe-" is 9 characters long, so "llvmpipe-12" leaves "12"; the
        // directory's name is the thread id.
        const std::string number = name.substr(9), id = task.path().filename().string();
        // std::stoi throws on text without digits, so names with anything else after the prefix
        // are skipped first.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        threads.emplace_back(std::stoi(number), static_cast<pid_t>(std::stol(id)));
    }
    if (threads.empty() || threads.size() != cores.size()) return 0;
    // Pairs sort by thread number first: with cores 0 and 2 usable, llvmpipe-0 goes to core 0 and
    // llvmpipe-1 to core 2.
    std::sort(threads.begin(), threads.end());
    int placed = 0;
    for (size_t i = 0; i < threads.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores[i], &one);
        // Linux takes a thread id here, so one thread is pinned and not the whole process. A
        // refusal just leaves that thread out of the count.
        if (sched_setaffinity(threads[i].second, sizeof one, &one) == 0) ++placed;
    }
    return placed;
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine, UiSystem& system, Options options)
    : host(engine), ui(system) {
    ready = Open(options);
    if (!ready) {
        Log::Error("renderer: {}", failure);
        return;
    }
    // Hooked only after a successful Open(), so the engine never calls into a half-made renderer.
    hook = host.AddHook(EnginePhase::Render, [this] { RenderFrame(); });
}

GlRenderer::~GlRenderer() {
    if (hook) host.RemoveHook(hook);
    if (context) {
        SDL_GL_MakeCurrent(sdlWindow, context);
        if (lastFrameDone) glDeleteSync(static_cast<GLsync>(lastFrameDone));
        uiPainter.reset();
        scenePainter.reset();
        ReleaseTarget();
        SDL_GL_DeleteContext(context);
    }
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlRenderer::Open(const Options& options) {
    // The offscreen driver renders through EGL pbuffers: screenshots with no X server at all.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into a framebuffer of our own, which has the depth buffer; the
    // window's only receives the finished colour. With llvmpipe every buffer is memory: a
    // depth buffer there held 3.7 MB for nothing, and offscreen the hidden window's
    // buffers are never read at all, so a window of one pixel saves 7.6 MB more.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    const int windowWidth = options.offscreen ? 1 : options.width;
    const int windowHeight = options.offscreen ? 1 : options.height;
    sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight, flags);
    if (!sdlWindow) {
        failure = std::string("window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        failure = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
    presentToWindow = !options.offscreen;
    keepUnchanged = options.keepUnchangedPixels;
    uiPainter = std::make_unique<GlUiPainter>(failure);
    if (!failure.empty()) return false;
    scenePainter = std::make_unique<GlScenePainter>(uiPainter->pictures(), failure);
    if (!failure.empty()) return false;
    ui.screen().SetSize(options.width, options.height);
    EnsureTarget(options.width, options.height);
    if (!framebuffer) {
        failure = "no framebuffer of " + std::to_string(options.width) + "x" +
                  std::to_string(options.height);
        return false;
    }
    int spread = 0;
    if (options.spreadRasterThreads && DeviceName().find("llvmpipe") != std::string::npos)
        spread = SpreadRasterThreads();
    Log::Info("renderer: {} ({}), {}x{}{}", DeviceName(), SDL_GetCurrentVideoDriver(),
              options.width, options.height,
              spread ? ", " + std::to_string(spread) + " rasteriser threads on cores of their own"
                     : std::string());
    return true;
}

// glGetString gives null when it fails, for instance without a current context; a "?" then stands
// in for that part.
std::string GlRenderer::DeviceName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", GL " + (version ? version : "?");
}

// Counts the meshes of the latest frame over all its cameras, so one seen by two cameras counts
// twice; 0 if opening failed before the scene painter was made.
int GlRenderer::meshesDrawn() const {
    return scenePainter ? scenePainter->meshesDrawn() : 0;
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (width == targetWidth && height == targetHeight && framebuffer) return;
    ReleaseTarget();
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // Depth alone: nothing uses stencil, and with it every depth clear had to keep its bits.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseTarget();
        return;
    }
    targetWidth = width;
    targetHeight = height;
    keptFrameValid = false;
}

// Copes with a partly built target and with repeated calls, since each name is deleted only if set
// and then zeroed. The context must be current.
void GlRenderer::ReleaseTarget() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    framebuffer = depthBuffer = colorTexture = 0;
    targetWidth = targetHeight = 0;
}

void GlRenderer::RenderFrame() {
    KV_PROFILE_SCOPE("GlRenderer::RenderFrame");
    if (!ready) return;
    SDL_GL_MakeCurrent(sdlWindow, context);
    const int width = ui.screen().width(), height = ui.screen().height();
    EnsureTarget(width, height);
    uiPainter->Record(ui.drawList(), width, height, host.time.unscaledTime);
    const Color background = UiTheme::Current().background();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A menu at rest records the same quads frame after frame: the target still holds them,
    // and only where quads changed (a ticking counter, a pressed button) is drawn again. Only
    // without a camera, whose scene may move with nothing in the UI changing.
    std::optional<GlUiPainter::PixelBox> changed;
    if (keepUnchanged && keptFrameValid && background == keptBackground &&
        !GlScenePainter::HasCamera())
        changed = uiPainter->ChangedPixels();
    if (!changed) {
        DrawFrame(width, height, background);
    } else if (changed->Empty()) {
        ++framesKept;
    } else {
        DrawPart(*changed, background);
        ++framesPartial;
    }
    ServeCubeRequests();
    if (presentToWindow) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GL_GetDrawableSize(sdlWindow, &windowWidth, &windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        SDL_GL_SwapWindow(sdlWindow);
    }
    ThrottleToPreviousFrame();
    ++frames;
}

void GlRenderer::DrawFrame(int width, int height, Color background) {
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // Under a camera that clears to the sky every pixel is painted anyway: a software
    // rasteriser would fill the whole frame once more for nothing.
    if (GlScenePainter::PaintsEveryPixel()) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const int cameras = scenePainter->Draw(width, height);
    uiPainter->Play();
    keptFrameValid = cameras == 0;
    keptBackground = background;
}

void GlRenderer::DrawPart(const GlUiPainter::PixelBox& box, Color background) {
    glViewport(0, 0, targetWidth, targetHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    uiPainter->Play(&box);
}

// Nothing else bounds the work queued for the GPU when frames are not presented (offscreen,
// or no vsync) and the clock does not wait (--fast): llvmpipe then queued scene after scene
// (each one a frame's binned commands and state, tens of MB) while its rasteriser threads fell
// behind, and a 10 s run grew past 1 GB. Waiting for the frame before this one keeps at most
// two frames in flight and still lets the CPU build a frame while the last one is drawn.
void GlRenderer::ThrottleToPreviousFrame() {
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (auto* previous = static_cast<GLsync>(lastFrameDone)) {
        constexpr GLuint64 TIMEOUT_NS = 5'000'000'000;  // a lost GPU must not hang the loop
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, TIMEOUT_NS);
        glDeleteSync(previous);
    }
    lastFrameDone = done;
}

void GlRenderer::Finish() {
    if (ready) glFinish();
}

bool GlRenderer::Capture(const std::filesystem::path& path) {
    if (!ready || !framebuffer || frames == 0) {
        Log::Error("screenshot {}: no frame drawn yet", path.string());
        return false;
    }
    return ReadFrame().SavePng(path);
}

Picture GlRenderer::ReadFrame() {
    if (!ready || !framebuffer || frames == 0) {
        Log::Error("screen capture: no frame drawn yet");
        return {};
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    const int w = targetWidth, h = targetHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Picture picture(w, h);
    // GL's rows start at the bottom; a picture's at the top. The frame is opaque.
    for (int y = 0; y < h; ++y) {
        const unsigned char* source =
            pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, source += 4)
            picture.SetArgb(x, y,
                            0xFF000000u | std::uint32_t{source[0]} << 16 |
                                std::uint32_t{source[1]} << 8 | std::uint32_t{source[2]});
    }
    return picture;
}

}  // namespace platform
