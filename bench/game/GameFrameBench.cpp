// The game's own work in one frame of a town that grows on its own: the scheduler, the factories'
// dispatch, trucks on their way, billboards. Nothing is drawn. Reported as a share of a 60 Hz
// frame, with the allocations an average frame makes.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Core/Billboard.h"
#include "game/Scripts/Core/Building.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/GraphNode.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/PathMover.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Truck.h"
#include "game/Scripts/Core/Upgrade.h"

namespace {

constexpr double Step = 1.0 / 60.0;
using engine::Vector3;

// Two entries, the second with an income one higher: Ladder(4) holds 4 and then 5.
std::shared_ptr<FactoryUpgradeData> Ladder(int64_t income) {
    return std::make_shared<FactoryUpgradeData>(
        std::vector<FactoryUpgrade>{{1, 0, income}, {2, 10, income + 1}});
}

// A town of `plots` plots in rows along a grid of roads, the three factories at its edge sharing
// `trucks` trucks, every area open and a job open for every fourth plot.
class GeneratedTown {
public:
    // Builds the town in an order that matters: bindings first, then scene objects that are kept
    // inactive, then injection, then activation, and last the calls that open areas and jobs.
    // Components reach each other through the container, so whatever they need has to be bound
    // before InjectGameObject runs.
    GeneratedTown(int plots, int trucks) {
        // Registering the game's components also lets the container inject them.
        static engine::scenefile::ComponentRegistry registry;
        // The library may call the benchmark function several times in one process, and each call
        // builds a town. The static initialiser makes the registration happen once; the comma
        // expression only gives it a value to store.
        static const bool registered = (RegisterGameComponents(registry), true);
        (void)registered;
        engine::FrameLoop::Reset();
        // A fixed seed starts the random source in the same state for each town, so that runs can
        // be compared.
        engine::Random::InitState(7);
        _buildings = std::make_shared<BuildingsData>(std::make_shared<ResourceSpawnData>(),
                                                     std::make_shared<ResourceSpawnData>());
        // Gives both tables an entry for each of the three areas at levels 1 to 4, twelve in each.
        // The top level here matches the SetMaxLevel(4) further down; raise them together.
        for (FactoryType area : {FactoryType::Wood, FactoryType::Metal, FactoryType::Rock}) {
            for (int32_t level = 1; level <= 4; ++level) {
                _buildings->NewBuildings()->Entries.push_back({area, level, 30, 30, 15, 15, 9, 9, 10});
                _buildings->Repairing()->Entries.push_back({area, level, 12, 12, 6, 6, 3, 3, 5});
            }
        }
        // Needs _buildings to be set already, since Bind hands that pointer to the container.
        Bind();

        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.transform().SetPosition({0, 40, -40});
        camera.AddComponent<engine::Camera>().SetMainTag(true);
        engine::GameObject::Create("Sounds").AddComponent<Quietwell::SoundManager>().SetLoggingType(
            Quietwell::SoundManager::LoggingType::None);
        auto& level =
            engine::GameObject::Create("Level").AddComponent<Marrowick::Stonequay::Core::LevelManager>();
        _container.Bind<Marrowick::Stonequay::Core::LevelManager>().FromInstance(level);

        // Roads: a grid of waypoints every 6 units, `columns` wide.
        const int columns = 6;
        // Rounds the plot rows up and adds one more row of waypoints to close the far side. 24
        // plots give 4 + 1 = 5 rows, 240 plots give 40 + 1 = 41.
        const int rows = (plots + columns - 1) / columns + 1;
        engine::GameObject& road = engine::GameObject::Create("Road");
        // Stays inactive until the container has injected it; the factories, plots and town below
        // are handled in the same way.
        road.SetActive(false);
        GraphManager& graph = road.AddComponent<GraphManager>();
        _container.Bind<GraphManager>().FromInstance(graph);
        std::vector<GraphNode*> nodes;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                engine::GameObject& node = engine::GameObject::Create("Node");
                node.transform().SetParent(&road.transform(), false);
                node.transform().SetPosition({6.0f * static_cast<float>(c), 0, 6.0f * static_cast<float>(r)});
                nodes.push_back(&node.AddComponent<GraphNode>());
                if (c > 0) {
                    // Links the new node to the one before it in its row. AddNeighbor is called
                    // once for each pair, from the earlier node.
                    nodes[nodes.size() - 2]->AddNeighbor(nodes.back());
                }
                if (r > 0) {
                    // Links to the same column one row back. For row 1, column 2 the new node has
                    // index 8 and the vector holds 9, so this picks 9 - 1 - 6 = 2, which is row 0,
                    // column 2.
                    nodes[nodes.size() - 1 - columns]->AddNeighbor(nodes.back());
                }
            }
        }

        engine::GameObject& town = engine::GameObject::Create("Town");
        town.SetActive(false);
        _manager = &town.AddComponent<ConstructionsManager>();
        _container.Bind<ConstructionsManager>().FromInstance(*_manager);
        auto& label = engine::GameObject::Create("Trucks").AddComponent<engine::ui::Text>();
        _manager->SetTrucksLabel(&label);

        const FactoryType kinds[] = {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal};
        std::vector<engine::Ref<Factory>> factories;
        for (int f = 0; f < 3; ++f) {
            engine::GameObject& object = engine::GameObject::Create("Factory");
            object.SetActive(false);
            // Three units in front of the first road row, level with its waypoints 0, 2 and 4, as
            // those are 6 units apart.
            object.transform().SetPosition({12.0f * static_cast<float>(f), 0, -3});
            Factory& factory = object.AddComponent<Factory>();
            factory.SetType(kinds[f]);
            std::vector<engine::Ref<Truck>> fleet;
            // Deals the trucks out in turn, so fleets differ by one at most: 10 trucks become 4, 3
            // and 3. The trucks are children of their factory and therefore do not go into _roots.
            for (int t = f; t < trucks; t += 3) {
                fleet.emplace_back(&MakeTruck(object));
            }
            factory.SetTrucks(std::move(fleet));
            factories.emplace_back(&factory);
            _roots.push_back(&object);
        }
        // The vector follows kinds (wood, rock, metal), while the arguments are passed as wood,
        // metal, rock. This is why the last two indices are swapped.
        _manager->SetFactories(factories[0], factories[2], factories[1]);
        _container.Bind<Factory>().FromInstance(*factories[0]);

        std::vector<engine::Ref<ConstructionObject>> objects;
        for (int p = 0; p < plots; ++p) {
            // The areas take turns along the plots, so each gets a third of them when the number
            // divides by three, as 24 and 240 do.
            objects.emplace_back(&MakePlot(p, columns, kinds[p % 3]));
        }
        _manager->SetObjects(std::move(objects));

        // Injection waits until all scene instances are bound and all plots are made. Road and
        // town are named here because _roots holds only the factories and plots.
        for (engine::GameObject* root : {&road, &town}) {
            _container.InjectGameObject(*root);
        }
        for (engine::GameObject* root : _roots) {
            _container.InjectGameObject(*root);
        }
        // The road becomes active first, then the factories and plots, and the manager's object
        // last, so the manager comes up when what it refers to is already active.
        road.SetActive(true);
        for (engine::GameObject* root : _roots) {
            root->SetActive(true);
        }
        town.SetActive(true);

        _container.Resolve<ProgressionController>().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock |
                                                                    FactoryType::Metal);
        _container.Resolve<ProgressionController>().SetMaxLevel(4);
        // Fired last, when the whole town is active. The division is done in integers before the
        // cast: 24 plots send 5, 240 send 59.
        _container.Resolve<engine::di::SignalBus>().Fire(
            Upgrade{static_cast<float>(plots / 4 - 1), UpgradeType::MoreConstructions});
    }
    // The body runs before the members are destroyed, so the reset happens while the container and
    // the building data still exist.
    ~GeneratedTown() { engine::FrameLoop::Reset(); }
    int64_t Coins() { return _container.Resolve<CoinsController>().Coins().Value(); }
    int64_t Population() { return _container.Resolve<PopulationController>().Population().Value(); }

private:
    // Binds what exists without a scene: data, controllers, signals and analytics. The level
    // manager, road graph, constructions manager and first factory are bound in the constructor as
    // they are created.
    void Bind() {
        _container.Bind<FactoryUpgradesConfig>().FromInstance(
            std::make_shared<FactoryUpgradesConfig>(Ladder(2), Ladder(4), Ladder(3)));
        _container.Bind<BuildingsData>().FromInstance(_buildings);
        _container.Bind<ConstructionsData>().FromInstance(std::make_shared<ConstructionsData>());
        _container.Bind<UpgradesData>().FromInstance(std::make_shared<UpgradesData>());
        _container.Bind<TrucksData>().FromInstance(std::make_shared<TrucksData>(3, 5.0f));
        _container.Bind<PopulationController>();
        _container.Bind<CoinsController>();
        _container.Bind<FactoryController>();
        _container.Bind<ProgressionController>();
        _container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
        // The bus is installed before any signal is declared. Upgrade has to be among the signals,
        // as the constructor fires it.
        _container.InstallSignalBus();
        _container.DeclareSignal<QuestProgress>();
        _container.DeclareSignal<Upgrade>();
        _container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
        _container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();
    }

    Truck& MakeTruck(engine::GameObject& factory) {
        engine::GameObject& object = engine::GameObject::Create("Truck");
        object.transform().SetParent(&factory.transform(), false);
        // Halfway between the factory at z = -3 and the first road row at z = 0.
        object.transform().SetLocalPosition({0, 0, 1.5f});
        auto& line = object.AddComponent<engine::LineRenderer>();
        auto& mover = object.AddComponent<PathMover>();
        mover.SetRouteLine(&line);
        Truck& truck = object.AddComponent<Truck>();
        truck.SetPathMover(&mover);
        truck.SetAvailable();
        return truck;
    }

    // Puts the plot half a cell past its waypoint in both directions: index 8 is row 1, column 2,
    // so it stands at x = 15, z = 9. The plot adds itself to _roots, which is how it gets injected
    // and activated later.
    ConstructionObject& MakePlot(int index, int columns, FactoryType area) {
        engine::GameObject& object = engine::GameObject::Create("Plot");
        object.SetActive(false);
        const int row = index / columns;
        const int column = index % columns;
        object.transform().SetPosition(
            {6.0f * static_cast<float>(column) + 3.0f, 0, 6.0f * static_cast<float>(row) + 3.0f});
        ConstructionObject& plot = object.AddComponent<ConstructionObject>();
        plot.Type = area;
        // Four stages for the new building and two for the broken one, so the two kinds of job
        // have different lengths of stage list.
        plot.SetBuilt(&MakeBuilding(object, 4));
        plot.SetBroken(&MakeBuilding(object, 2));
        engine::GameObject& sign = engine::GameObject::Create("Sign");
        sign.transform().SetParent(&object.transform(), false);
        sign.AddComponent<Billboard>();
        _roots.push_back(&object);
        return plot;
    }

    // Makes the stages as inactive children and hands them over in order of creation, so at first
    // no stage of the building is active.
    static Building& MakeBuilding(engine::GameObject& plot, int stages) {
        engine::GameObject& object = engine::GameObject::Create("Building");
        object.transform().SetParent(&plot.transform(), false);
        Building& building = object.AddComponent<Building>();
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < stages; ++i) {
            engine::GameObject& stage = engine::GameObject::Create("Stage");
            stage.transform().SetParent(&object.transform(), false);
            stage.SetActive(false);
            list.emplace_back(&stage);
        }
        building.SetStages(std::move(list));
        return building;
    }

    std::shared_ptr<BuildingsData> _buildings;
    engine::di::Container _container;
    ConstructionsManager* _manager = nullptr;
    // The factories, then the plots, in the order they are injected and activated. The pointers do
    // not own the objects.
    std::vector<engine::GameObject*> _roots;
};

// Takes the number of plots and the number of trucks as arguments. Building the town and the ten
// seconds of warm-up lie outside the timed loop. The last counter turns the time per frame into a
// share of the budget: 0.5 ms per frame is reported as 3.
void BM_TownFrame(benchmark::State& state) {
    GeneratedTown town(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 600; ++i) { // ten seconds: jobs open, every truck on its way
        engine::FrameLoop::RunFrame(Step);
    }
    const int64_t before = benchsupport::Allocations();
    int64_t quietFrames = 0;
    for (auto _ : state) {
        const int64_t frameStart = benchsupport::Allocations();
        engine::FrameLoop::RunFrame(Step);
        // A frame is quiet if the allocation count is the same after it as before it. The average
        // alone would not show whether allocations are spread out or come in a few frames.
        quietFrames += benchsupport::Allocations() == frameStart ? 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations/frame"] = static_cast<double>(benchsupport::Allocations() - before) / frames;
    // Allocations come with the events of a trip (its start, a walk's path, a wait); frames
    // where trucks only drive and nothing begins allocate nothing.
    state.counters["allocation-free frames %"] = 100.0 * static_cast<double>(quietFrames) / frames;
    // Shows the town did grow while it was measured.
    state.counters["coins"] = static_cast<double>(town.Coins());
    state.counters["population"] = static_cast<double>(town.Population());
    // Seconds per frame over the 60 Hz budget, as a percentage.
    state.counters["%60Hz"] = benchmark::Counter(Step / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

// The second town has ten times the plots and ten times the trucks, so the two results show how
// the cost of a frame grows with size.
BENCHMARK(BM_TownFrame)->Args({24, 10})->Args({240, 100})->Unit(benchmark::kMicrosecond);

} // namespace
