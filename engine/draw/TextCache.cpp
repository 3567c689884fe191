/*
 * Turns label text into SDL textures and keeps them between frames. Get looks up the entry of an
 * owner and calls Render only when the request differs from what the entry holds; Render takes a
 * font from the per-size font table and replaces the entry's texture. EndFrame advances the frame
 * counter that Get stamps on entries and drops the stale ones. The textures belong to the renderer
 * passed in, so the cache must be destroyed before that renderer.
 */
#include "engine/draw/TextCache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine::draw {

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : _renderer(renderer), _fontPath(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        Log::Error(
            Log::Format("Text cannot be drawn: the font library did not start ({0}).", TTF_GetError()));
        // Makes Font return nullptr from now on, so no font call is made on a library that did not
        // start.
        _fontMissing = true;
        return;
    }
    _ttfStarted = true;
}

TextCache::~TextCache() {
    for (auto& [owner, entry] : _labels) {
        Release(entry);
    }
    // Fonts have to be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : _fonts) {
        TTF_CloseFont(font);
    }
    if (_ttfStarted) {
        TTF_Quit();
    }
}

// Opens one font per pixel size and keeps it until the destructor. The first failure, at whatever
// size, sets _fontMissing and ends all further attempts.
TTF_Font* TextCache::Font(int pixelSize) {
    if (_fontMissing) {
        return nullptr;
    }
    if (auto found = _fonts.find(pixelSize); found != _fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
    if (font == nullptr) {
        // Once: without the font every label stays blank, the rest of the picture is drawn.
        Log::Error(
            Log::Format("Text cannot be drawn: font '{0}' did not open ({1}).", _fontPath, TTF_GetError()));
        _fontMissing = true;
        return nullptr;
    }
    _fonts.emplace(pixelSize, font);
    return font;
}

void TextCache::Release(Entry& entry) {
    if (entry.Result.Texture != nullptr) {
        SDL_DestroyTexture(entry.Result.Texture);
    }
    // Clearing the label keeps a second Release from destroying the same texture again.
    entry.Result = Label{};
}

void TextCache::Render(Entry& entry) {
    // Released first, so each early return below leaves a blank label instead of the old text.
    Release(entry);
    if (entry.Text.empty()) {
        return;
    }
    TTF_Font* font = Font(entry.PixelSize);
    if (font == nullptr) {
        return;
    }
    // Alignment is a setting of the font, which labels of the same size share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(font, entry.Alignment == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : entry.Alignment == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, entry.Text.c_str(), white, static_cast<Uint32>(entry.WrapWidth));
    if (surface == nullptr) {
        Log::Warning(Log::Format("A label could not be drawn ({0}).", TTF_GetError()));
        return;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entry.Result = Label{texture, surface->w, surface->h};
        ++_renderCount;
    }
    SDL_FreeSurface(surface);
}

const TextCache::Label& TextCache::Get(const void* owner, const std::string& text, int pixelSize,
                                       int wrapWidth, Align align) {
    // Clamped before the comparison below: a request for size 1000 is stored and compared as 512,
    // so it does not render again each frame.
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    auto [it, added] = _labels.try_emplace(owner);
    Entry& entry = it->second;
    entry.LastUsed = _frame;
    if (added || entry.Text != text || entry.PixelSize != pixelSize || entry.WrapWidth != wrapWidth ||
        entry.Alignment != align) {
        entry.Text = text;
        entry.PixelSize = pixelSize;
        entry.WrapWidth = wrapWidth;
        entry.Alignment = align;
        // A failed render is kept as a blank label too and is not tried again until the request
        // changes or the entry is evicted.
        Render(entry);
    }
    return entry.Result;
}

void TextCache::EndFrame() {
    for (auto it = _labels.begin(); it != _labels.end();) {
        // A label last asked for in frame 10 goes at the end of frame 130, when the difference
        // reaches 120.
        if (_frame - it->second.LastUsed >= EvictAfterFrames) {
            Release(it->second);
            it = _labels.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

} // namespace engine::draw
