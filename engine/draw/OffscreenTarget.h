#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw/SceneDrawer.h"
#include "engine/render/Color.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::draw {

// A picture in memory: an SDL surface with a software renderer and a scene drawer on it. Needs no
// display and no SDL_Init (the screenshot front-end and the drawing tests use it).
class OffscreenTarget {
public:
    // nullptr, with the reason in `error`, when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    SceneDrawer& Drawer() { return *_drawer; }
    SDL_Surface* Surface() const { return _surface; }

    // Draws the open scene into the surface.
    void Render();
    // The colour at a pixel, origin bottom-left and y up like screen points (alpha 1); outside the
    // picture, transparent black.
    Color Pixel(int x, int y) const;
    // Writes the picture as PNG; false with the reason in `error`.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;

private:
    OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    int _width;
    int _height;
    std::unique_ptr<SceneDrawer> _drawer;
};

} // namespace engine::draw
