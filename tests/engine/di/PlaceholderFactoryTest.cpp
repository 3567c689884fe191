/*
 * Binds a placeholder factory to a maker in a container and injects the factory into a shop, whose
 * Create call then reaches the maker. The maker gets the container through its constructor
 * arguments and uses it to inject the new line, so the line ends up with the very coins bound at
 * the start. A factory built by hand has to fail with a ContainerError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace di = engine::di;

namespace {

struct Coins {
    int Value = 10;
};

class Line {
public:
    void Construct(Coins& coins) { TheCoins = &coins; }
    Coins* TheCoins = nullptr;
    std::string Title;
};

class LineFactory : public di::PlaceholderFactory<std::shared_ptr<Line>, const std::string&> {};

// The custom factory: makes a line, injects it through the container it was given.
class LineMaker : public di::IFactory<std::shared_ptr<Line>, const std::string&> {
public:
    using ConstructorArgs = di::Args<di::Container&>;
    explicit LineMaker(di::Container& container) : _container(container) {}
    std::shared_ptr<Line> Create(const std::string& title) override {
        auto line = std::make_shared<Line>();
        line->Title = title;
        _container.Inject(*line);
        return line;
    }

private:
    di::Container& _container;
};

class Shop {
public:
    void Construct(LineFactory& factory) { Factory = &factory; }
    LineFactory* Factory = nullptr;
};

TEST(PlaceholderFactory, CreatesThroughTheCustomFactoryThatReceivesTheContainer) {
    Coins coins;
    di::Container container;
    container.Bind<Coins>().FromInstance(coins);
    container.BindFactory<LineFactory, LineMaker>();
    Shop shop;
    container.Inject(shop);
    ASSERT_NE(shop.Factory, nullptr);
    std::shared_ptr<Line> line = shop.Factory->Create("Faster trucks");
    EXPECT_EQ(line->Title, "Faster trucks");
    EXPECT_EQ(line->TheCoins, &coins);
    // The first line is still held here, so a second one cannot reuse its address and the
    // comparison really tells two objects apart.
    EXPECT_NE(shop.Factory->Create("Other"), line);
}

TEST(PlaceholderFactory, OneThatNoContainerMadeFailsClearly) {
    LineFactory loose;
    EXPECT_THROW(loose.Create("x"), di::ContainerError);
}

} // namespace
