#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/bullet/dynamics_world.h"

namespace bh::detail {
namespace {

// One Bullet world with its own dispatcher, broadphase and solver.
template <class World>
struct Sim {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // by the id in their user index

    ~Sim() {
        for (auto& b : bodies) {
            if (b && b->getWorldArrayIndex() >= 0) {
                world.removeRigidBody(b.get());
            }
        }
    }
    btRigidBody& Add(btCollisionShape& shape, float mass, btVector3 at, bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 0.1f * at.x()), at));
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserIndex(int(bodies.size()));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
    void Remove(int id) { world.removeRigidBody(bodies[size_t(id)].get()); }
};

// The world that walks only its moving objects steps bit for bit as Bullet's own world, through
// stacks that touch and fall asleep, a kinematic body pushing a box, far static clutter, and
// objects added and removed mid-run (a removal moves the world's last object into the freed
// slot, so the moving objects' order must follow the world's).
TEST(DynamicsWorldTest, StepsBitForBitAsBulletsOwnWorld) {
    btBoxShape ground(btVector3(20, 0.5f, 20));
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    Sim<btDiscreteDynamicsWorld> reference;
    Sim<DynamicsWorld> ours;
    auto both = [&](auto&& fn) {
        fn(reference);
        fn(ours);
    };
    both([&](auto& s) {
        s.world.setGravity(btVector3(0, -9.81f, 0));
        s.world.setForceUpdateAllAabbs(false);  // as the game's world
        s.Add(ground, 0, {0, -0.5f, 0});
        for (int i = 0; i < 60; ++i) {
            s.Add(box, 0, {float(i % 10) * 2, -400, float(i / 10) * 2});
        }
        for (int i = 0; i < 3; ++i) {
            s.Add(box, 1, {-4, 0.5f + float(i) * 1.05f, 0});
            s.Add(box, 1, {4.1f, 0.5f + float(i) * 1.02f, 0});
        }
        s.Add(box, 0, {0, 0.5f, 0}, true);  // the pusher
        s.Add(box, 1, {1.3f, 0.6f, 0});
        // A zone riding through the left-hand stack: no contact response, so it pushes nothing
        // and its own velocity is never read.
        btRigidBody& zone = s.Add(box, 0, {-6, 1, 0}, true);
        zone.setCollisionFlags(zone.getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    });
    const int pusher = 67, zone = 69;
    EXPECT_EQ(ours.world.MovingObjectCount(), 9u);

    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        both([&](auto& s) {
            if (step < 60) {
                btTransform t = s.bodies[pusher]->getWorldTransform();
                t.getOrigin() += btVector3(0.02f, 0, 0);
                s.bodies[pusher]->setWorldTransform(t);
            }
            if (step < 200) {
                btTransform t = s.bodies[zone]->getWorldTransform();
                t.getOrigin() += btVector3(0.02f, 0, 0);
                s.bodies[zone]->setWorldTransform(t);
            }
            if (step == 30) {
                s.Add(box, 1, {-8, 3, 0});  // the world's last object, a moving one
            }
            if (step == 40) {
                s.Remove(3);  // a far static: the late box takes its slot
            }
            if (step == 90) {
                s.Remove(62);  // a box of the right-hand stack
            }
            if (step == 120) {
                s.Add(box, 0, {8, 0.5f, 0});
                s.Add(box, 1, {8, 2, 0});
            }
            s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        });
        const auto& a = reference.world.getCollisionObjectArray();
        const auto& b = ours.world.getCollisionObjectArray();
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            const btCollisionObject& x = *a[i];
            const btCollisionObject& y = *b[i];
            ASSERT_EQ(x.getUserIndex(), y.getUserIndex());
            const btTransform& tx = x.getWorldTransform();
            const btTransform& ty = y.getWorldTransform();
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(tx.getBasis()[r][c], ty.getBasis()[r][c]) << "object " << i;
                }
                ASSERT_EQ(tx.getOrigin()[r], ty.getOrigin()[r]) << "object " << i;
            }
            ASSERT_EQ(x.getActivationState(), y.getActivationState()) << "object " << i;
            ASSERT_EQ(x.getIslandTag(), y.getIslandTag()) << "object " << i;
            ASSERT_EQ(x.getCompanionId(), y.getCompanionId()) << "object " << i;
        }
    }
    // The stacks settled and slept; the late box and the pushed box came to rest too.
    EXPECT_EQ(ours.bodies[61]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(ours.world.MovingObjectCount(), 10u);
}

}  // namespace
}  // namespace bh::detail
