/*
 * Draws the scene in memory and reads the result back as colours or a PNG. Create makes the
 * surface, then a renderer on it, and hands both to the object, which frees them in reverse order.
 * Pixel and SavePng read the surface itself, so they show what the last Render left there.
 */
#include "engine/draw/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::draw {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "the picture must be at least 1 x 1 pixels";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = SDL_GetError();
        // No object owns the surface yet, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(surface, renderer));
}

OffscreenTarget::OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer)
    : _surface(surface), _renderer(renderer), _width(surface->w), _height(surface->h),
      _drawer(std::make_unique<SceneDrawer>(renderer)) {}

OffscreenTarget::~OffscreenTarget() {
    _drawer.reset(); // its textures belong to the renderer
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void OffscreenTarget::Render() {
    _drawer->Draw();
    // SDL may queue draw commands; flushing puts them into the surface before its pixels are read.
    SDL_RenderFlush(_renderer);
}

Color OffscreenTarget::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color(0.0f);
    }
    // Surface rows run from the top: at height 100, y = 0 is row 99. Rows are pitch bytes apart,
    // which can exceed width * 4.
    const int row = _height - 1 - y;
    const auto* line =
        static_cast<const Uint8*>(_surface->pixels) + static_cast<ptrdiff_t>(row) * _surface->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, line + static_cast<ptrdiff_t>(x) * 4, sizeof(value));
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, _surface->format, &r, &g, &b);
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& path, std::string& error) const {
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine::draw
