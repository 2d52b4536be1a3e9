// The benchmark scene drawn with SDL alone, as a program without an engine would draw it: the
// background one copy, then each sprite one SDL_RenderCopyExF, or all sprites one batched
// SDL_RenderGeometry. Textures are set up as the engine's backend sets its own (blending, and
// nearest sampling on the software renderer), so only the drawing differs.
#pragma once

#include "sprites/SpriteField.h"

#include <SDL.h>

#include <vector>

namespace bench {

class RawSdlScene {
public:
    enum class Method { COPY_EX, GEOMETRY };

    // Takes ownership of the renderer. A window's renderer presents each frame; an offscreen
    // one flushes.
    RawSdlScene(SDL_Renderer* renderer, int count, Method method);
    ~RawSdlScene();
    RawSdlScene(const RawSdlScene&) = delete;
    RawSdlScene& operator=(const RawSdlScene&) = delete;

    // False, with SDL's reason in SDL_GetError, when the textures could not be made.
    bool ok() const { return background_ && sprite_; }
    // Moves the field one frame and draws it.
    void drawFrame();
    // Draws the field as it stands (no drift); for warm-up and pixel comparisons.
    void drawCurrent();
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void drawWithCopies();
    void drawWithGeometry();

    SDL_Renderer* renderer_;
    Method method_;
    bool window_ = false;
    SpriteField field_;
    SDL_Texture* background_ = nullptr;
    SDL_Texture* sprite_ = nullptr;
    // Reused every frame.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace bench
