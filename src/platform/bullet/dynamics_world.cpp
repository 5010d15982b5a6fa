#include "platform/bullet/dynamics_world.h"

#include <algorithm>

namespace bh::detail {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The world made its own island manager (aligned-allocated, as it frees it); ours replaces
    // it and is owned here.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    islands_.world = this;
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
}

bool DynamicsWorld::IsFixed(const btCollisionObject& object) {
    return object.isStaticObject() && !object.isKinematicObject();
}

void DynamicsWorld::Track(btCollisionObject& object) {
    if (object.getWorldArrayIndex() < 0) {
        return;  // refused by the world
    }
    if (IsFixed(object)) {
        // What the island walks would set every step.
        object.setIslandTag(-1);
        object.setCompanionId(-2);
        return;
    }
    if (std::find(moving_.begin(), moving_.end(), &object) == moving_.end()) {
        // It joined at the world's end.
        moving_.push_back(&object);
    }
}

void DynamicsWorld::Untrack(btCollisionObject& object) {
    auto it = std::find(moving_.begin(), moving_.end(), &object);
    if (it != moving_.end()) {
        moving_.erase(it);
    }
    std::erase(current_, &object);
    sorted_ = false;
}

const std::vector<btCollisionObject*>& DynamicsWorld::Moving() {
    if (!sorted_) {
        std::sort(moving_.begin(), moving_.end(), [](const auto* a, const auto* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        sorted_ = true;
    }
    return moving_;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Track(*object);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Track(*body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Track(*body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Untrack(*body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    Untrack(*object);
}

// The walk of btCollisionWorld::updateAabbs over the moving objects: a fixed object sleeps, so
// it is skipped there unless every box is forced.
void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        current_.clear();
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* object : Moving()) {
        if (object->isActive() &&
            std::find(current_.begin(), current_.end(), object) == current_.end()) {
            updateSingleAabb(object);
        }
    }
    current_.clear();
}

// Only kinematic bodies save their state (the velocity their last move implies), and a fixed
// object is never one. Nor is an object without contact response (a trigger riding on a body):
// no contact reads its velocity.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : Moving()) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && SavesKinematicState(*body)) {
            body->saveKinematicState(timeStep);
        }
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        return;
    }
    const btVector3 still(0, 0, 0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        if (body->getActivationState() == ISLAND_SLEEPING && body->getLinearVelocity() == still &&
            body->getAngularVelocity() == still) {
            continue;
        }
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; continuous && i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }
}

// Numbers the dynamic objects in the world's order for the union-find, as Bullet's walk does,
// then joins the islands of the touching pairs.
void DynamicsWorld::Islands::updateActivationState(btCollisionWorld* colWorld,
                                                   btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* object : world->Moving()) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(index++);
        }
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
}

// Stores each dynamic object's island and its place in the world's array (which the island
// building reads back); kinematic objects belong to no island.
void DynamicsWorld::Islands::storeIslandActivationState(btCollisionWorld* colWorld) {
    int index = 0;
    for (btCollisionObject* object : world->Moving()) {
        if (!object->isStaticOrKinematicObject()) {
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setIslandTag(getUnionFind().find(index));
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

}  // namespace bh::detail
