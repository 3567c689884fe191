#include "engine/audio/ClipSamples.h"

#include <exception>
#include <system_error>
#include <thread>

namespace engine {

ClipSamples::ClipSamples(std::vector<float> samples)
    : _count(samples.size()), _values(std::make_shared<const std::vector<float>>(std::move(samples))),
      _ready(true), _asked(true) {}

ClipSamples::ClipSamples(size_t count, std::function<std::vector<float>()> render)
    : _count(count), _render(std::move(render)) {}

void ClipSamples::Make() const {
    std::call_once(_made, [this] {
        if (_ready.load(std::memory_order_relaxed)) {
            return; // given at construction
        }
        std::vector<float> samples;
        try {
            samples = _render();
        } catch (const std::exception&) {
            samples.clear(); // a making that fails leaves silence of the clip's length
        }
        if (samples.size() != _count) {
            // A recipe that disagrees with its own count would move every wait on the clip.
            samples.resize(_count, 0.0f);
        }
        _values = std::make_shared<const std::vector<float>>(std::move(samples));
        _render = nullptr;
        _ready.store(true, std::memory_order_release);
    });
}

const std::shared_ptr<const std::vector<float>>& ClipSamples::Values() const {
    if (!Ready()) {
        Make();
    }
    return _values;
}

void ClipSamples::MakeSoon() const {
    if (Ready() || _asked.exchange(true)) {
        return;
    }
    try {
        std::thread([self = shared_from_this()] {
            try {
                self->Make();
            } catch (const std::exception&) {
                self->_asked.store(false); // no memory for the samples now: asked again at the next mix
            }
        }).detach();
    } catch (const std::system_error&) {
        _asked.store(false); // no thread to be had now: asked again at the next mix
    }
}

} // namespace engine
