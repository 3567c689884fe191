// A frame of 1,000 moving objects under two levels of parents, each read by ten readers (its world
// position and matrix), with the allocations per frame. Beside it the same frame with readers that
// walk up the parents themselves, as every read did before world values were kept: the ratio is
// kept / walked.
#include <chrono>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/frame/FrameBench.h"
#include "bench/support/AllocationCounter.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

// Builds the local matrix as translation * rotation * scale and multiplies the parent's matrix on
// the left, recursing until there is no parent. For a house that means three local matrices on
// every call: house, street and district. Nothing is stored between calls.
glm::mat4 WalkedMatrix(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition());
    local *= glm::mat4_cast(t.LocalRotation());
    local = glm::scale(local, t.LocalScale());
    return t.Parent() ? WalkedMatrix(*t.Parent()) * local : local;
}

// Writes a new local position every frame, so the world values of the object and of everything
// below it change each frame and cannot simply be reused from the last one.
class Mover : public Component {
protected:
    void Update() override {
        _phase += 0.01f;
        transform().SetLocalPosition({_phase, 0.0f, 0.0f});
    }

private:
    float _phase = 0.0f;
};

// Reads in LateUpdate what the movers write in Update. Both branches add up the same two numbers,
// the world x position and the x of the matrix's first column, so the two kinds of town differ
// only in how these are obtained.
class Reader : public Component {
public:
    Reader(const Transform* target, bool walk) : _target(target), _walk(walk) {}
    float Sum = 0.0f;

protected:
    void LateUpdate() override {
        if (_walk) {
            const glm::mat4 matrix = WalkedMatrix(*_target);
            // glm matrices are indexed by column: column 3 holds the translation.
            Sum += matrix[3].x + matrix[0].x;
        } else {
            Sum += _target->Position().x + _target->LocalToWorldMatrix()[0].x;
        }
    }

private:
    // Not owned: it points at the transform of a house in the same scene.
    const Transform* _target;
    bool _walk;
};

// 10 districts of 10 streets of 10 moving houses, the districts and streets turned and moving too.
void BuildTown(bool walk) {
    // The reset clears the town built before, so the kept and walked towns never run together.
    FrameLoop::Reset();
    for (int d = 0; d < 10; ++d) {
        GameObject& district = GameObject::Create("District");
        district.transform().SetPositionAndRotation({d * 50.0f, 0, 0}, Euler(0, d * 10.0f, 0));
        district.AddComponent<Mover>();
        for (int s = 0; s < 10; ++s) {
            GameObject& street = GameObject::Create("Street");
            street.transform().SetParent(&district.transform(), false);
            street.transform().SetLocalPosition({0, 0, s * 5.0f});
            street.transform().SetLocalRotation(Euler(0, 5.0f, 0));
            for (int h = 0; h < 10; ++h) {
                GameObject& house = GameObject::Create("House");
                house.transform().SetParent(&street.transform(), false);
                house.AddComponent<Mover>();
                for (int r = 0; r < 10; ++r) {
                    // Readers get no parent, so they add no depth to the tree. There are 10,000 of
                    // them, ten for each of the 1,000 houses, against 1,010 movers on the houses
                    // and districts.
                    GameObject::Create("Reader").AddComponent<Reader>(&house.transform(), walk);
                }
            }
        }
    }
    FrameLoop::RunFrame(framebench::Step);
    FrameLoop::RunFrame(framebench::Step); // buffers grown
}

// Shared body of the two single-town benchmarks. The allocation average goes out through the
// reference, and the return value is the mean number of seconds per frame.
double RunTown(benchmark::State& state, bool walk, double& allocationsPerFrame) {
    using Clock = std::chrono::steady_clock;
    BuildTown(walk);
    // Taken after BuildTown with its two warm-up frames, so building the town does not count as
    // allocations per frame.
    const int64_t before = benchsupport::Allocations();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        FrameLoop::RunFrame(framebench::Step);
        spent += Clock::now() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    allocationsPerFrame = static_cast<double>(benchsupport::Allocations() - before) / frames;
    FrameLoop::Reset();
    return std::chrono::duration<double>(spent).count() / frames;
}

void BM_ParentedMovingObjects(benchmark::State& state) {
    double allocations = 0.0;
    RunTown(state, false, allocations);
    state.counters["allocations/frame"] = allocations;
}
BENCHMARK(BM_ParentedMovingObjects)->Unit(benchmark::kMicrosecond);

void BM_ParentedMovingObjectsWalked(benchmark::State& state) {
    double allocations = 0.0;
    RunTown(state, true, allocations);
    state.counters["allocations/frame"] = allocations;
}
BENCHMARK(BM_ParentedMovingObjectsWalked)->Unit(benchmark::kMicrosecond);

// Both towns in one benchmark, one after the other for as many frames, so the ratio is measured
// under the same load.
void BM_ParentedMovingObjectsKeptVersusWalked(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Each town has its own sum of frame times, because the time the library reports covers only
    // the loop over state, which is the kept town.
    Clock::duration kept{};
    Clock::duration walked{};
    BuildTown(false);
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        const auto start = Clock::now();
        FrameLoop::RunFrame(framebench::Step);
        kept += Clock::now() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    // Worked out before the second town is built, as building it would add to the allocation
    // count.
    state.counters["allocations/frame"] = static_cast<double>(benchsupport::Allocations() - before) / frames;
    BuildTown(true);
    // A benchmark may loop over state only once, so the walked town uses a plain loop of the same
    // length. Equal frame counts let the two sums be divided directly.
    for (int64_t i = 0; i < state.iterations(); ++i) {
        const auto start = Clock::now();
        FrameLoop::RunFrame(framebench::Step);
        walked += Clock::now() - start;
    }
    FrameLoop::Reset();
    state.counters["kept_us"] = std::chrono::duration<double, std::micro>(kept).count() / frames;
    state.counters["walked_us"] = std::chrono::duration<double, std::micro>(walked).count() / frames;
    // Below 1 means the kept values are cheaper: 300 us against 1500 us gives 0.2.
    state.counters["ratio"] =
        std::chrono::duration<double>(kept).count() / std::chrono::duration<double>(walked).count();
}
BENCHMARK(BM_ParentedMovingObjectsKeptVersusWalked)->Unit(benchmark::kMicrosecond);

} // namespace
