/*
 * Provides what the benchmark scenes draw on: an offscreen surface for the software kind, a window
 * for the accelerated one, and a renderer for either the engine or raw SDL. open prepares the
 * target, then one of the create methods makes the renderer, which the caller owns. The target
 * keeps the surface or window that a raw renderer draws on, so it must outlive that renderer.
 * Failures come back as null with the reason in whyNot.
 */
#include "sprites/SdlTarget.h"

#include "sprites/SpriteField.h"

#include <SDL.h>

#include <cstring>

namespace bench {

namespace {

// A renderer that cannot be queried also counts as software, so it is not accepted as accelerated.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
           std::strcmp(info.name, "software") == 0;
}

// Video starts once for the whole program and stays. A busy Xvfb now and then refuses a new
// connection, and SDL then quietly takes its "offscreen" driver: such a start is tried again.
bool startVideo(std::string& whyNot) {
    // Only success is remembered: after three failed attempts, a later call tries again.
    static bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            whyNot = std::string("no display: ") + SDL_GetError();
            continue;
        }
        // A successful start does not prove there is a display, because the dummy and offscreen
        // drivers start without one; hence the check by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        started =
            driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
        if (!started) {
            whyNot = std::string("no display (SDL video driver \"") + (driver ? driver : "") +
                     "\"); run under xvfb-run";
            // SDL counts subsystem starts, so without this the next attempt would keep the same
            // driver instead of choosing again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    return started;
}

} // namespace

std::unique_ptr<SdlTarget> SdlTarget::open(Kind kind, std::string& whyNot) {
    // The software kind never starts video, so it needs no display; its surface is made only when
    // a raw renderer is asked for.
    if (kind == Kind::SOFTWARE) {
        return std::unique_ptr<SdlTarget>(new SdlTarget(kind, nullptr));
    }
    if (!startVideo(whyNot)) {
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow("sprite throughput", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         SpriteField::kWidth, SpriteField::kHeight, 0);
    if (!window) {
        whyNot = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlTarget>(new SdlTarget(kind, window));
}

// Any raw renderer must already be destroyed here, as it still refers to the surface or window.
SdlTarget::~SdlTarget() {
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

SDL_Renderer* SdlTarget::createRawRenderer(std::string& whyNot) {
    if (kind_ == Kind::SOFTWARE) {
        // The layout of the engine's offscreen surface: SDL's blitters differ a lot between
        // layouts, and both sides must draw onto the same target.
        if (!surface_) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, SpriteField::kWidth, SpriteField::kHeight,
                                                      32, SDL_PIXELFORMAT_ARGB8888);
        }
        // If the surface could not be made, SDL_GetError below still gives that reason.
        SDL_Renderer* renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer) {
            whyNot = std::string("no software renderer: ") + SDL_GetError();
        }
        return renderer;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && isSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        // Refusing a renderer that SDL did create leaves no SDL error of its own, so one is set
        // for the message below to pick up.
        SDL_SetError("only the software renderer is available");
    }
    if (!renderer) {
        whyNot = std::string("no accelerated renderer: ") + SDL_GetError();
    }
    return renderer;
}

std::unique_ptr<engine::SdlRenderer> SdlTarget::createEngineRenderer(std::string& whyNot) {
    std::unique_ptr<engine::SdlRenderer> renderer =
        kind_ == Kind::SOFTWARE
            ? engine::SdlRenderer::createOffscreen(SpriteField::kWidth, SpriteField::kHeight)
            : engine::SdlRenderer::createForWindow(window_);
    // A renderer of the wrong kind is dropped, so software figures cannot appear under the
    // accelerated case. A null renderer falls through to the second message.
    if (renderer && renderer->isSoftware() != (kind_ == Kind::SOFTWARE)) {
        renderer.reset();
        whyNot = "the engine made no accelerated renderer";
    } else if (!renderer) {
        whyNot = "the engine could not make its renderer";
    }
    return renderer;
}

} // namespace bench
