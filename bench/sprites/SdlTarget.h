// Where the SDL sprite benchmarks draw, the same for the engine and for raw SDL: a 1920 x 1080
// offscreen surface on SDL's software renderer, or a 1920 x 1080 window on its accelerated
// renderer (only where a real video driver and an accelerated renderer exist).
#pragma once

#include "engine/render/SdlRenderer.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace bench {

class SdlTarget {
public:
    enum class Kind { SOFTWARE, ACCELERATED };

    // Null, with the reason in whyNot, where this kind of target cannot be made here.
    static std::unique_ptr<SdlTarget> open(Kind kind, std::string& whyNot);
    ~SdlTarget();
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;

    Kind kind() const { return kind_; }

    // A bare SDL renderer made as the engine's backend makes its own (owned by the caller, at
    // most one at a time). Null, with the reason, if it is not of this target's kind.
    SDL_Renderer* createRawRenderer(std::string& whyNot);
    // The engine's backend on this target. Null, with the reason, if it is not of this kind.
    std::unique_ptr<engine::SdlRenderer> createEngineRenderer(std::string& whyNot);

private:
    SdlTarget(Kind kind, SDL_Window* window) : kind_(kind), window_(window) {}

    Kind kind_;
    SDL_Window* window_;             // accelerated only
    SDL_Surface* surface_ = nullptr; // the raw renderer's offscreen surface
};

} // namespace bench
