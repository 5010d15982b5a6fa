#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/bullet/contact_solver.h"
#include "platform/bullet/dynamics_world.h"

namespace bh::detail {
namespace {

// One Bullet world with its own dispatcher, broadphase and solver.
template <class World, class Solver = btSequentialImpulseConstraintSolver>
struct Sim {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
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

// Asserts that two worlds' objects are the same bit for bit: poses, island state, and the
// velocities of objects that answer contacts (a trigger's own is not worked out).
template <class A, class B>
void ExpectSameObjects(const A& reference, const B& ours) {
    const auto& a = reference.world.getCollisionObjectArray();
    const auto& b = ours.world.getCollisionObjectArray();
    ASSERT_EQ(a.size(), b.size());
    auto same = [](const btVector3& x, const btVector3& y) {
        return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
    };
    for (int i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const btCollisionObject& x = *a[i];
        const btCollisionObject& y = *b[i];
        ASSERT_EQ(x.getUserIndex(), y.getUserIndex());
        const btTransform& tx = x.getWorldTransform();
        const btTransform& ty = y.getWorldTransform();
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(same(tx.getBasis()[r], ty.getBasis()[r]));
        }
        ASSERT_TRUE(same(tx.getOrigin(), ty.getOrigin()));
        const btRigidBody* bx = btRigidBody::upcast(&x);
        const btRigidBody* by = btRigidBody::upcast(&y);
        if (x.hasContactResponse()) {
            ASSERT_TRUE(same(bx->getLinearVelocity(), by->getLinearVelocity()));
            ASSERT_TRUE(same(bx->getAngularVelocity(), by->getAngularVelocity()));
        }
        ASSERT_EQ(x.getActivationState(), y.getActivationState());
        ASSERT_EQ(x.getIslandTag(), y.getIslandTag());
        ASSERT_EQ(x.getCompanionId(), y.getCompanionId());
    }
}

// The world that walks only its moving objects steps bit for bit as Bullet's own world, through
// stacks that touch and fall asleep, a kinematic body pushing a box, far static clutter, and
// objects added and removed mid-run (a removal moves the world's last object into the freed
// slot, so the moving objects' order must follow the world's), and for a while a body with
// continuous collision.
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
            if (step == 150) {
                // Fast enough to pass through the ground in one step: only the continuous
                // search's predictive contact stops it, until it leaves at step 250.
                btRigidBody& fast = s.Add(box, 1, {12, 5, 0});
                fast.setCcdMotionThreshold(0.1f);
                fast.setCcdSweptSphereRadius(0.4f);
                fast.setLinearVelocity(btVector3(0, -400, 0));
            }
            if (step == 250) {
                s.Remove(73);
            }
            s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        });
        ExpectSameObjects(reference, ours);
        if (HasFatalFailure()) {
            return;
        }
        if (step == 249) {
            EXPECT_GT(ours.bodies[73]->getWorldTransform().getOrigin().y(), 0.0f);
        }
    }
    // The stacks settled and slept; the late box and the pushed box came to rest too.
    EXPECT_EQ(ours.bodies[61]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(ours.world.MovingObjectCount(), 10u);
}

// A stack falls asleep (its bodies' poses are no longer predicted), then is woken by a box
// dropped on it, falls asleep again, and is woken by a call (as the physics world wakes what is
// around a collider that moves or leaves). Bit for bit as Bullet's own world throughout, with
// the same boxes in the broadphase (an awake body's box takes in its predicted pose).
TEST(DynamicsWorldTest, SleepingBodiesWokenByANeighbourOrACallStepAsBulletsOwnWorld) {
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
        s.world.setForceUpdateAllAabbs(false);
        s.Add(ground, 0, {0, -0.5f, 0});
        for (int i = 0; i < 3; ++i) {
            s.Add(box, 1, {0, 0.5f + float(i) * 1.02f, 0}).setDamping(0.1f, 0.3f);
        }
    });
    const int bottom = 1;
    auto sameBoxes = [&] {
        const auto& a = reference.world.getCollisionObjectArray();
        const auto& b = ours.world.getCollisionObjectArray();
        for (int i = 0; i < a.size(); ++i) {
            const btBroadphaseProxy& x = *a[i]->getBroadphaseHandle();
            const btBroadphaseProxy& y = *b[i]->getBroadphaseHandle();
            ASSERT_TRUE(x.m_aabbMin == y.m_aabbMin && x.m_aabbMax == y.m_aabbMax) << i;
        }
    };
    int asleep = 0;
    for (int step = 0; step < 900; ++step) {
        SCOPED_TRACE(step);
        both([&](auto& s) {
            if (step == 200) {
                s.Add(box, 1, {0.2f, 6, 0}).setDamping(0.1f, 0.3f);  // on the sleeping stack
            }
            if (step == 600) {
                s.bodies[bottom]->activate();
            }
            s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        });
        ExpectSameObjects(reference, ours);
        sameBoxes();
        if (HasFatalFailure()) {
            return;
        }
        if (step == 199 || step == 599) {
            asleep += ours.bodies[bottom]->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
        }
    }
    EXPECT_EQ(asleep, 2);  // the stack did sleep before each wake-up
}

// Asserts that two worlds' broadphases hold the same pairs in the same order, and their
// dispatchers the same manifolds in the same order (the order the solver meets them in).
template <class A, class B>
void ExpectSamePairs(const A& reference, const B& ours) {
    auto idOf = [](const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex();
    };
    auto& pa =
        const_cast<A&>(reference).broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    auto& pb = const_cast<B&>(ours).broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(pa.size(), pb.size());
    for (int i = 0; i < pa.size(); ++i) {
        ASSERT_EQ(idOf(pa[i].m_pProxy0), idOf(pb[i].m_pProxy0)) << "pair " << i;
        ASSERT_EQ(idOf(pa[i].m_pProxy1), idOf(pb[i].m_pProxy1)) << "pair " << i;
    }
    ASSERT_EQ(reference.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds());
    for (int i = 0; i < ours.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* ma = reference.dispatcher.getManifoldByIndexInternal(i);
        const btPersistentManifold* mb = ours.dispatcher.getManifoldByIndexInternal(i);
        ASSERT_EQ(ma->getBody0()->getUserIndex(), mb->getBody0()->getUserIndex()) << i;
        ASSERT_EQ(ma->getBody1()->getUserIndex(), mb->getBody1()->getUserIndex()) << i;
        ASSERT_EQ(ma->getNumContacts(), mb->getNumContacts()) << i;
    }
    ASSERT_EQ(reference.broadphase.m_sets[0].m_leaves, ours.broadphase.m_sets[0].m_leaves);
    ASSERT_EQ(reference.broadphase.m_sets[1].m_leaves, ours.broadphase.m_sets[1].m_leaves);
}

// A box placed before the step and marked current is not updated again by the step, and the
// world steps bit for bit as one that updates it again: a zone riding on a box that tumbles
// across a floor of tiles (its pairs with the tiles come and go), placed before every step as
// the physics world places a trigger riding on a body; for a while the zone is held still and
// only the step updates its box; a second rider is added and removed while marked.
TEST(DynamicsWorldTest, ABoxMarkedCurrentStepsAsOneUpdatedAgain) {
    btBoxShape tile(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape box(btVector3(0.3f, 0.3f, 0.3f));
    btBoxShape zoneShape(btVector3(0.4f, 0.4f, 0.4f));
    Sim<DynamicsWorld> reference;
    Sim<DynamicsWorld> ours;
    auto both = [&](auto&& fn) {
        fn(reference, false);
        fn(ours, true);
    };
    both([&](auto& s, bool) {
        s.world.setGravity(btVector3(0, -9.81f, 0));
        s.world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 24; ++i) {
            s.Add(tile, 0, {float(i % 12) - 6, -0.5f, float(i / 12) - 0.5f});
        }
        btRigidBody& b = s.Add(box, 1, {-5, 1, 0});
        b.setLinearVelocity(btVector3(3, 2, 0.2f));
        b.setAngularVelocity(btVector3(1, 0.5f, 4));
        for (int z = 0; z < 2; ++z) {
            btRigidBody& zone = s.Add(zoneShape, 0, {-5, 1, 0}, true);
            zone.setCollisionFlags(zone.getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    });
    const int body = 24, zone = 25, spare = 26;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        both([&](auto& s, bool mark) {
            auto place = [&](int id, const btVector3& offset) {
                btTransform t = s.bodies[size_t(body)]->getWorldTransform();
                t.getOrigin() += offset;
                btRigidBody& z = *s.bodies[size_t(id)];
                z.setWorldTransform(t);
                z.setInterpolationWorldTransform(t);
                s.world.updateSingleAabb(&z);
                if (mark) {
                    s.world.BoxIsCurrent(z);
                }
            };
            if (step < 100 || step >= 150) {
                place(zone, btVector3(0, 0.2f, 0));
            }
            if (step % 40 < 20 && (step <= 10 || step >= 30)) {
                place(spare, btVector3(0.5f, 0, 0));
            }
            if (step == 10) {
                s.Remove(spare);  // while marked
            }
            if (step == 30) {
                s.world.addRigidBody(s.bodies[size_t(spare)].get());
            }
            s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        });
        ExpectSameObjects(reference, ours);
        ExpectSamePairs(reference, ours);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The solver that skips steps with nothing to solve steps bit for bit as Bullet's own: turned
// bodies with frozen axes fly under gravity, forces and torques with no contact anywhere (the
// steps it skips), a body with gyroscopic terms joins the flight for a while (those steps go to
// Bullet's solver), and then they land and come to rest (Bullet's solver again).
TEST(ContactSolverTest, StepsBitForBitAsBulletsSolver) {
    btBoxShape ground(btVector3(20, 0.5f, 20));
    btBoxShape box(btVector3(0.3f, 0.5f, 0.2f));
    btSphereShape ball(0.25f);
    Sim<btDiscreteDynamicsWorld> reference;
    Sim<btDiscreteDynamicsWorld, ContactSolver> ours;
    auto both = [&](auto&& fn) {
        fn(reference);
        fn(ours);
    };
    both([&](auto& s) {
        s.world.setGravity(btVector3(0, -9.81f, 0));
        s.Add(ground, 0, {0, -0.5f, 0});
        for (int i = 0; i < 3; ++i) {
            btRigidBody& b = s.Add(i == 2 ? static_cast<btCollisionShape&>(ball) : box, 1 + i,
                                   {float(i) * 3 - 3, 6 + float(i), 0});
            b.setFlags(0);  // no gyroscopic terms, as the game's bodies
            b.setAngularVelocity(btVector3(0.5f, 1, 3 - float(i)));
            b.setLinearVelocity(btVector3(1, 2, 0.5f));
        }
        s.bodies[1]->setLinearFactor(btVector3(1, 1, 0));
        s.bodies[1]->setAngularFactor(btVector3(0, 0, 1));
    });
    int skippable = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        both([&](auto& s) {
            if (step < 40) {
                s.bodies[1]->applyCentralForce(btVector3(0.7f, 3, 0));
                s.bodies[2]->applyTorque(btVector3(0.3f, -0.2f, 0.5f));
            }
            if (step == 15) {
                s.Add(box, 1, {6, 8, 0}).setAngularVelocity(btVector3(2, 3, 1));  // gyroscopic
            }
            if (step == 25) {
                s.Remove(4);
            }
            s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        });
        skippable += ours.dispatcher.getNumManifolds() == 0 && (step < 15 || step >= 25) ? 1 : 0;
        ExpectSameObjects(reference, ours);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(skippable, 50);  // the steps of the flight before the landing
    for (int i = 1; i <= 3; ++i) {
        EXPECT_LT(ours.bodies[size_t(i)]->getWorldTransform().getOrigin().y(), 1.0f) << i;
    }
}

}  // namespace
}  // namespace bh::detail
