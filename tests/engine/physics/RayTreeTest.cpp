// Rays walk a flat copy of the scene's shapes. Over a random shop floor changed in every way
// between frames, each ray must find what testing every shape Bullet holds finds: a copy that
// missed a change answers from where things were.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/RayShapes.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

constexpr int kShelf = 8, kGoods = 9;
constexpr float kReach = 15.0f; // the floor spans more, so no ray is cut shorter

struct Found {
    const Collider* collider;
    float distance;
    std::uint32_t id;

    bool operator==(const Found& o) const {
        return collider == o.collider && std::fabs(distance - o.distance) < 1e-4f;
    }
};

void PrintTo(const Found& f, std::ostream* os) {
    *os << (f.collider ? f.collider->GetName() : "nothing") << " at " << f.distance;
}

// Every shape in Bullet, each tested on its own, filtered as queries filter.
std::vector<Found> EveryHit(const Vector3& origin, const Vector3& direction, int mask,
                            bool triggers) {
    const Vector3 dir = direction.normalized();
    const btVector3 from = ToBullet(origin), delta = ToBullet(origin + dir * kReach) - from;
    std::vector<Found> hits;
    auto test = [&](const btCollisionShape& shape, const btTransform& pose) {
        const auto* p = static_cast<const ColliderProxy*>(shape.getUserPointer());
        if (!p) return;
        if (!triggers && p->kind != ShapeKind::Character && p->collider->isTrigger) return;
        if (((std::uint32_t(mask) >> p->collider->gameObject().layer()) & 1u) == 0) return;
        RayShapeHit hit;
        if (RayShape(RayTargetOf(shape, pose), from, delta, 1.0f, hit))
            hits.push_back({p->collider, hit.fraction * kReach, p->id});
    };
    const btCollisionObjectArray& objects =
        PhysicsWorld::Current().bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& object = *objects[i];
        const btCollisionShape& shape = *object.getCollisionShape();
        if (!shape.isCompound()) {
            test(shape, object.getWorldTransform());
            continue;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int c = 0; c < compound.getNumChildShapes(); ++c)
            test(*compound.getChildShape(c),
                 object.getWorldTransform() * compound.getChildTransform(c));
    }
    std::sort(hits.begin(), hits.end(), [](const Found& a, const Found& b) {
        return std::tie(a.distance, a.id) < std::tie(b.distance, b.id);
    });
    return hits;
}

// The shop: a floor, loose goods, aisles of shelves, carts and crates (bodies, kinematic or
// falling, with colliders of their own or on their children), a walker; all changed at random.
class RandomShop : public PhysicsTest, public testing::WithParamInterface<std::uint32_t> {
public:
    std::uint32_t seed = 1;
    std::vector<GameObject*> objects; // everything that may be changed or destroyed
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> changed; // this frame, maybe
    CharacterController* walker = nullptr;

    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    }
    int Pick(int n) { return std::min(int(Next() * float(n)), n - 1); }
    float Between(float lo, float hi) { return lo + Next() * (hi - lo); }
    Vector3 Spot() { return {Between(0, 20), Between(0, 3), Between(0, 20)}; }
    Quaternion Turn() { return Quaternion::Euler(Between(-30, 30), Between(0, 360), 0); }
    GameObject* Any() {
        return objects.empty() ? nullptr : objects[std::size_t(Pick(int(objects.size())))];
    }

    // Some keep the sizes they come with: a collider joins without a change of shape.
    void AddShape(GameObject& go) {
        const bool sized = Pick(3) != 0;
        switch (Pick(3)) {
        case 0: {
            auto* box = go.AddComponent<BoxCollider>();
            if (sized) box->size = {Between(0.2f, 2), Between(0.2f, 2), Between(0.2f, 2)};
            break;
        }
        case 1: {
            auto* ball = go.AddComponent<SphereCollider>();
            if (sized) ball->radius = Between(0.1f, 1);
            break;
        }
        default: {
            auto* pill = go.AddComponent<CapsuleCollider>();
            if (sized) pill->direction = Pick(3);
            if (sized) pill->height = Between(0.5f, 3);
            break;
        }
        }
    }

    GameObject* Add(Transform* parent) {
        GameObject* go = h.world.CreateObject("thing" + std::to_string(objects.size()));
        if (parent) go->transform().SetParent(parent);
        go->transform().SetPosition(Spot());
        go->transform().SetRotation(Turn());
        const int layers[] = {0, kShelf, kGoods, 2};
        go->SetLayer(layers[Pick(4)]);
        AddShape(*go);
        if (Pick(8) == 0) go->GetComponent<Collider>()->isTrigger = true;
        objects.push_back(go);
        return go;
    }

    void Build() {
        Box("floor", {10, -0.5f, 10}, {24, 1, 24});
        for (int i = 0; i < 30; ++i) Add(nullptr);
        for (int aisle = 0; aisle < 3; ++aisle) {
            GameObject* parent = h.world.CreateObject("aisle");
            objects.push_back(parent);
            for (int i = 0; i < 5; ++i) Add(&parent->transform());
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* cart = h.world.CreateObject("cart");
            cart->transform().SetPosition(Spot() + Vector3(0, 2, 0));
            auto* body = cart->AddComponent<Rigidbody>();
            body->isKinematic = i % 2 == 0; // the others fall
            bodies.push_back(body);
            objects.push_back(cart);
            // A body of one collider on its own object moves without a change of its shape.
            if (i >= 2) {
                AddShape(*cart);
                continue;
            }
            for (int c = 0; c < 2; ++c) {
                GameObject* part = Add(&cart->transform());
                part->transform().SetLocalPosition({Between(-1, 1), 0, Between(-1, 1)});
            }
        }
        GameObject* walkerObject = h.world.CreateObject("walker");
        walkerObject->transform().SetPosition({10, 1, 10});
        walker = walkerObject->AddComponent<CharacterController>();
        h.Step();
    }

    // Gone with its children: none of them is picked again.
    void Remove(GameObject& go) {
        std::erase_if(objects,
                      [&](GameObject* o) { return o->transform().IsChildOf(go.transform()); });
        std::erase_if(bodies,
                      [&](Rigidbody* b) { return b->transform().IsChildOf(go.transform()); });
        if (Pick(2))
            h.world.DestroyImmediate(&go);
        else
            h.world.Destroy(&go);
    }

    void Reshape(Collider& c) {
        if (auto* box = dynamic_cast<BoxCollider*>(&c))
            box->size = {Between(0.2f, 3), 1, Between(0.2f, 3)};
        if (auto* ball = dynamic_cast<SphereCollider*>(&c)) ball->center = {0, Between(-1, 1), 0};
        if (auto* pill = dynamic_cast<CapsuleCollider*>(&c)) pill->direction = Pick(3);
    }

    // One change of one kind, picked at random.
    void Change() {
        GameObject* go = Any();
        Collider* c = go ? go->GetComponent<Collider>() : nullptr;
        Rigidbody* body = bodies.empty() ? nullptr : bodies[std::size_t(Pick(int(bodies.size())))];
        changed.push_back(go);
        if (body) changed.push_back(&body->gameObject());
        switch (Pick(14)) {
        case 0:
            Add(Pick(2) ? nullptr : go ? &go->transform() : nullptr);
            break;
        case 1:
            if (go) Remove(*go);
            break;
        case 2:
            if (c) c->SetEnabled(!c->enabled());
            break;
        case 3:
            if (go) go->SetActive(!go->activeSelf());
            break;
        case 4:
            if (c) Reshape(*c);
            break;
        case 5:
            if (go) go->transform().SetPosition(Spot());
            break;
        case 6:
            if (go) go->transform().SetRotation(Turn());
            break;
        case 7:
            if (go) go->transform().SetLocalScale(Vector3::one * Between(0.5f, 1.5f));
            break;
        case 8:
            if (go) go->SetLayer(go->layer() == kShelf ? kGoods : kShelf);
            break;
        case 9:
            if (c) c->isTrigger = !c->isTrigger;
            break;
        case 10:
            if (body) Add(&body->transform());
            break; // joins the body's compound
        case 11:
            if (body) body->SetVelocity({Between(-3, 3), Between(0, 3), Between(-3, 3)});
            break;
        case 12:
            if (body && Pick(3) == 0) {
                std::erase(bodies, body); // its colliders stand on their own
                h.world.DestroyImmediate(body);
            } else if (body) {
                body->transform().SetPosition(Spot() + Vector3(0, 1, 0));
            }
            break;
        default:
            walker->Move({Between(-1, 1), -0.1f, Between(-1, 1)});
            break;
        }
    }

    GameObject* Target() {
        std::erase_if(changed, [&](GameObject* go) {
            return std::find(objects.begin(), objects.end(), go) == objects.end();
        });
        return changed.empty() ? Any() : changed[std::size_t(Pick(int(changed.size())))];
    }

    void CheckRays(int frame) {
        const int masks[] = {Physics::DefaultRaycastLayers, Physics::AllLayers, 1 << kShelf,
                             ~(1 << kGoods)};
        const QueryTriggerInteraction triggers[] = {QueryTriggerInteraction::UseGlobal,
                                                    QueryTriggerInteraction::Ignore,
                                                    QueryTriggerInteraction::Collide};
        for (int i = 0; i < 30; ++i) {
            const Vector3 origin = Spot();
            Vector3 direction(Between(-1, 1), Between(-0.3f, 0.3f), Between(-1, 1));
            if (i % 5 == 0) direction = {0, 0, 1}; // parallel to two axes
            // Half of them at what may just have changed, so it is likely to be in the way.
            if (i % 2 == 1) {
                GameObject* target = Target();
                if (target) direction = target->transform().position() - origin;
            }
            const int mask = masks[Pick(4)];
            const QueryTriggerInteraction t = triggers[Pick(3)];
            const bool hitsTriggers = t == QueryTriggerInteraction::UseGlobal
                                          ? Physics::queriesHitTriggers()
                                          : t == QueryTriggerInteraction::Collide;
            SCOPED_TRACE(testing::Message() << "frame " << frame << " ray " << i);
            RaycastHit hit;
            const bool found = Physics::Raycast(origin, direction, hit, kReach, mask, t);
            // After the ray, which brought Bullet up to date if it syncs.
            const std::vector<Found> expected = EveryHit(origin, direction, mask, hitsTriggers);
            ASSERT_EQ(found, !expected.empty());
            if (found) {
                EXPECT_EQ((Found{hit.collider, hit.distance, 0}), expected.front());
            }
            std::vector<Found> all;
            for (const RaycastHit& r : Physics::RaycastAll(origin, direction, kReach, mask, t))
                all.push_back({r.collider, r.distance, 0});
            EXPECT_EQ(all, expected);
        }
    }
};

TEST_P(RandomShop, EveryRayFindsWhatTestingEveryShapeFinds) {
    seed = GetParam();
    Build();
    for (int frame = 0; frame < 80; ++frame) {
        changed.clear();
        // Mostly one change: then nothing else in the frame rebuilds the copy for it.
        for (int changes = Pick(3) == 0 ? 3 : 1; changes > 0; --changes) Change();
        if (Pick(2)) h.Step();         // bodies fall and settle, deferred destroys happen
        if (Pick(10) == 0) h.Step(40); // a while with no ray: many moves pile up
        // Without the sync, rays must still see Bullet as it is, moved or not.
        Physics::SetAutoSyncTransforms(Pick(5) != 0);
        Physics::SetQueriesHitTriggers(Pick(4) != 0);
        CheckRays(frame);
        Physics::SetAutoSyncTransforms(true);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomShop, testing::Values(1u, 7u, 42u, 1234u, 99991u));

} // namespace
} // namespace physicstest
