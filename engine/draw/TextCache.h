#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::draw {

// Rendered labels kept as textures, so a label that does not change costs no work and no memory
// from one frame to the next. Text is rendered white (colour and alpha are applied when it is
// drawn). A label's texture is made again when its text, pixel size, wrap width or alignment
// changes, and dropped after it has not been asked for in EvictAfterFrames frames.
class TextCache {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int64_t EvictAfterFrames = 120;
    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 512;

    enum class Align { Left, Center, Right };

    struct Label {
        SDL_Texture* Texture = nullptr; // nullptr for empty text or when the font is missing
        int Width = 0;
        int Height = 0;
    };

    explicit TextCache(SDL_Renderer* renderer, std::string fontPath = DefaultFontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for a label identified by `owner` (the text component). wrapWidth 0 breaks lines
    // only at '\n'.
    const Label& Get(const void* owner, const std::string& text, int pixelSize, int wrapWidth, Align align);
    // Called once per drawn frame: forgets labels not asked for lately.
    void EndFrame();

    size_t LabelCount() const { return _labels.size(); }
    // How many textures were made so far (tests of the cache).
    int64_t RenderCount() const { return _renderCount; }
    bool HasFont() const { return !_fontMissing; }

private:
    struct Entry {
        std::string Text;
        int PixelSize = 0;
        int WrapWidth = 0;
        Align Alignment = Align::Left;
        int64_t LastUsed = 0;
        Label Result;
    };

    TTF_Font* Font(int pixelSize);
    void Render(Entry& entry);
    static void Release(Entry& entry);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    bool _ttfStarted = false;
    bool _fontMissing = false;
    std::map<int, TTF_Font*> _fonts;
    std::unordered_map<const void*, Entry> _labels;
    int64_t _frame = 0;
    int64_t _renderCount = 0;
};

} // namespace engine::draw
