// tests/engine/core/TypeRegistryTest.cpp
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Triangle final : Shape {
    int Corners() const override { return 3; }
};
struct Square final : Shape {
    int Corners() const override { return 4; }
};

using Shapes = engine::TypeRegistry<Shape>;

} // namespace

TEST(TypeRegistry, FindsARegisteredClassByItsFileName) {
    // Both checks must come before Register: an unregistered name gives null, while TypeOf already
    // yields a record under the compiler's own type name.
    EXPECT_EQ(Shapes::Find("Triangle"), nullptr);
    EXPECT_EQ(Shapes::TypeOf<Triangle>().name, typeid(Triangle).name()); // before registering
    Shapes::Register<Triangle>("Triangle");
    Shapes::Register<Square>("Square");

    const auto* triangle = Shapes::Find("Triangle");
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle, &Shapes::TypeOf<Triangle>()); // the one record, renamed
    EXPECT_EQ(triangle->name, "Triangle");
    EXPECT_EQ(triangle->id, typeid(Triangle));
    // create() hands over a raw pointer that the caller owns. The unique_ptr deletes it through
    // the base type, which is why Shape needs its virtual destructor.
    EXPECT_EQ(std::unique_ptr<Shape>(triangle->create())->Corners(), 3);
    EXPECT_EQ(std::unique_ptr<Shape>(Shapes::Find("Square")->create())->Corners(), 4);
    EXPECT_EQ(Shapes::Find("Circle"), nullptr);
}
