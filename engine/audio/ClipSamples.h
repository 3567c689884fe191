#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

// A clip's sample data, either given or made from a recipe only when first needed: the count is
// known from the start, so a clip's length (and every wait on it) does not depend on the making.
// Safe to share between threads: the samples are made once, and read only once made.
class ClipSamples : public std::enable_shared_from_this<ClipSamples> {
public:
    explicit ClipSamples(std::vector<float> samples);
    // `render` must give exactly `count` samples; it runs at most once, on whichever thread first
    // needs the samples.
    ClipSamples(size_t count, std::function<std::vector<float>()> render);

    size_t size() const { return _count; }
    bool Ready() const { return _ready.load(std::memory_order_acquire); }

    // The samples, made on this thread now if need be (waiting for a making another thread began).
    const std::shared_ptr<const std::vector<float>>& Values() const;
    // Has the samples made on a thread of their own unless they are made or asked for already;
    // never waits. For the audio thread, which must not stall on a recipe.
    void MakeSoon() const;

private:
    void Make() const;

    size_t _count;
    mutable std::function<std::vector<float>()> _render;
    mutable std::once_flag _made;
    mutable std::shared_ptr<const std::vector<float>> _values;
    mutable std::atomic<bool> _ready{false};
    mutable std::atomic<bool> _asked{false};
};

} // namespace engine
