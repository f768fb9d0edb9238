#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace dreeve {
namespace {

btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

bool Near(const Vector3& a, const Vector3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-5f)));
}
bool Near(const Quaternion& a, const Quaternion& b) {
  return std::abs(glm::dot(a, b)) > 1.f - 1e-7f;
}

// User index of Bullet objects: which record the user pointer names.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

void Deliver(int kind, Component& c, Collider* other) {
  LoggedCall([&] {
    if (kind == 0) ComponentAccess::TriggerEnter(c, other);
    if (kind == 1) ComponentAccess::TriggerStay(c, other);
    if (kind == 2) ComponentAccess::TriggerExit(c, other);
  });
}

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderRec {
    // What the step's look at every collider reads comes first, close together.
    GameObject* object = nullptr;  // valid while registered: the collider unregisters before it dies
    Transform* transform = nullptr;
    // The transform's versions when its pose and its owner were last taken.
    std::uint64_t poseSeen = 0, hierarchySeen = 0;
    std::uint64_t body = 0;  // body it is part of
    int layer = 0;
    bool shapeDirty = true;
    std::size_t slot = 0;  // index in `colliderOrder`
    std::uint64_t key = 0;
    Ref<Collider> ref;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> solid;  // in the dynamics world when static and not a trigger
    Vector3 scale{1.f};
    Vector3 position{0.f};  // the pose last given to Bullet
    Quaternion rotation{1, 0, 0, 0};
    btCollisionObject query;  // in the query world, always
  };
  struct BodyRec {
    std::uint64_t key = 0;
    Ref<Rigidbody> ref;
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    btDefaultMotionState motion;
    std::unique_ptr<btRigidBody> rb;
    std::vector<std::uint64_t> parts;     // collider keys
    std::vector<std::uint64_t> children;  // collider keys in compound child order
    bool kinematic = false;
    bool settingsDirty = true;
    bool shapeDirty = true;
    Vector3 writtenPosition{0.f};
    Quaternion writtenRotation{1, 0, 0, 0};
    btTransform previous = btTransform::getIdentity();
  };
  struct JointRec {
    std::uint64_t key = 0;
    Ref<Joint> ref;
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    std::uint64_t bodyA = 0, bodyB = 0;
    bool dirty = true;
  };
  using Pair = std::pair<std::uint64_t, std::uint64_t>;

  // Pairs reach the dynamics world's solver only when their layers collide.
  struct LayerFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
      return impl->settings->LayersCollide(impl->LayerOf(p0), impl->LayerOf(p1));
    }
  };
  // The query world's broadphase keeps only the pairs that could raise trigger events; queries test
  // its tree on demand and do not use the pairs. The filter judges a pair once, when one of the two
  // joins the tree or its box moves, so whatever it reads (owner body, trigger flag, layer, matrix)
  // is changed only together with `Rejoin` of the collider (or a rebuild, which rejoins too).
  struct TriggerPairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->MayReport(RecOf(p0), RecOf(p1));
    }
  };

  // The query world makes a pair's algorithm only for the length of one test: Bullet's default
  // pools (4,096 contact manifolds and 4,096 algorithms, some MiB written when the world is made)
  // would sit idle there. Beyond a pool Bullet takes the heap, so a small one limits nothing.
  static btDefaultCollisionConstructionInfo QueryPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
  }

  explicit Impl(PhysicsSettings& s)
      : settings(&s),
        dynDispatcher(&dynConfig),
        dynamics(&dynDispatcher, &dynBroadphase, &solver, &dynConfig),
        queryDispatcher(&queryConfig),
        queryWorld(&queryDispatcher, &queryBroadphase, &queryConfig) {
    layerFilter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&layerFilter);
    triggerFilter.impl = this;
    queryWorld.getPairCache()->setOverlapFilterCallback(&triggerFilter);
    dynamics.setGravity(ToBt(s.gravity));
  }

  ~Impl() {
    for (auto& [k, j] : joints)
      if (j->constraint) dynamics.removeConstraint(j->constraint.get());
    for (auto& [k, b] : bodies)
      if (b->rb) dynamics.removeRigidBody(b->rb.get());
    for (auto& [k, c] : colliders) {
      if (c->solid) dynamics.removeCollisionObject(c->solid.get());
      if (c->query.getBroadphaseHandle() != nullptr) queryWorld.removeCollisionObject(&c->query);
    }
  }

  int LayerOf(btBroadphaseProxy* p) const {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderRec*>(o->getUserPointer())->layer;
    if (o->getUserIndex() == kBodyTag) {
      const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      return b->body->gameObject()->Layer();
    }
    return 0;
  }

  // Only colliders' query objects live in the query world.
  static ColliderRec& RecOf(const btBroadphaseProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return *static_cast<ColliderRec*>(o->getUserPointer());
  }

  ColliderRec* FindCollider(std::uint64_t key) {
    auto it = colliders.find(key);
    return it == colliders.end() ? nullptr : it->second.get();
  }
  BodyRec* FindBody(std::uint64_t key) {
    auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : it->second.get();
  }
  const BodyRec* FindBody(std::uint64_t key) const {
    auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : it->second.get();
  }

  // --- colliders ---------------------------------------------------------------------------------

  static Vector3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

  void BuildShape(ColliderRec& r) {
    const Vector3 s = r.scale;
    const float maxAxis = std::max(s.x, std::max(s.y, s.z));
    switch (r.collider->Shape()) {
      case ColliderShape::Sphere: {
        auto& sc = static_cast<SphereCollider&>(*r.collider);
        r.shape = std::make_unique<btSphereShape>(sc.radius() * maxAxis);
        break;
      }
      case ColliderShape::Box: {
        auto& bc = static_cast<BoxCollider&>(*r.collider);
        const Vector3 half = glm::abs(bc.size()) * s * 0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        const float minHalf = std::min(half.x, std::min(half.y, half.z));
        box->setMargin(std::min(0.04f, minHalf * 0.5f));
        r.shape = std::move(box);
        break;
      }
      case ColliderShape::Capsule: {
        auto& cc = static_cast<CapsuleCollider&>(*r.collider);
        const int axis = cc.direction();
        const float axisScale = s[axis];
        const float radialScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float radius = cc.radius() * radialScale;
        const float cylinder = std::max(0.f, cc.height() * axisScale - 2 * radius);
        if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        break;
      }
    }
    r.shapeDirty = false;
  }

  static void ReadPose(const ColliderRec& r, Vector3& position, Quaternion& rotation) {
    const Transform& t = *r.transform;
    position = t.TransformPoint(r.collider->center());
    rotation = t.Rotation();
  }

  // Takes the query object out of the query world and puts it back, so that the pair filter judges
  // its pairs again (its owner or layer changed).
  void Rejoin(ColliderRec& r) {
    if (r.query.getBroadphaseHandle() == nullptr) return;
    queryWorld.removeCollisionObject(&r.query);
    queryWorld.addCollisionObject(&r.query);
  }

  // Makes the collider's shape anew and puts its own objects (query, static solid) back with it. The
  // objects leave the worlds before the old shape is freed; a body holding the shape in its compound
  // is rebuilt by the caller.
  void RebuildColliderShape(ColliderRec& r) {
    if (r.query.getBroadphaseHandle() != nullptr) queryWorld.removeCollisionObject(&r.query);
    if (r.solid) {
      dynamics.removeCollisionObject(r.solid.get());
      r.solid.reset();
    }
    r.scale = AbsScale(*r.transform);
    BuildShape(r);
    r.poseSeen = r.transform->PoseVersion();
    ReadPose(r, r.position, r.rotation);
    r.layer = r.object->Layer();
    r.query.setCollisionShape(r.shape.get());
    r.query.setWorldTransform(MakeTransform(r.position, r.rotation));
    queryWorld.addCollisionObject(&r.query);
    UpdateSolid(r, false);
  }

  // Brings a collider's query object (and static solid object) to its transform and its object's
  // layer; rebuilds the shape (and the body it is part of) when its size or scale changed. A move
  // too small to tell is kept back until it adds up to one that is not.
  void SyncCollider(ColliderRec& r) {
    r.poseSeen = r.transform->PoseVersion();
    if (r.shapeDirty || !Near(AbsScale(*r.transform), r.scale)) {
      RebuildColliderShape(r);
      if (BodyRec* b = FindBody(r.body)) RebuildBody(*b);
      return;
    }
    Vector3 p;
    Quaternion q;
    ReadPose(r, p, q);
    const int layer = r.object->Layer();
    const bool layerChanged = layer != r.layer;
    if (!layerChanged && Near(r.position, p) && Near(r.rotation, q)) return;
    r.position = p;
    r.rotation = q;
    r.layer = layer;
    r.query.setWorldTransform(MakeTransform(p, q));
    if (layerChanged) {
      Rejoin(r);
    } else {
      queryWorld.updateSingleAabb(&r.query);
    }
    UpdateSolid(r, layerChanged);
  }

  // A static solid collider is its own object in the dynamics world.
  void UpdateSolid(ColliderRec& r, bool readd) {
    const bool wantSolid = r.body == 0 && !r.collider->isTrigger();
    if (!wantSolid) {
      if (r.solid) {
        dynamics.removeCollisionObject(r.solid.get());
        r.solid.reset();
      }
      return;
    }
    const btTransform pose = MakeTransform(r.position, r.rotation);
    if (!r.solid) {
      r.solid = std::make_unique<btCollisionObject>();
      r.solid->setUserPointer(&r);
      r.solid->setUserIndex(kColliderTag);
      readd = true;
    } else if (readd) {
      dynamics.removeCollisionObject(r.solid.get());
    }
    r.solid->setCollisionShape(r.shape.get());
    r.solid->setWorldTransform(pose);
    if (readd) {
      dynamics.addCollisionObject(r.solid.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
      dynamics.updateSingleAabb(r.solid.get());
    }
  }

  // The nearest enabled body on the collider's object or above it.
  std::uint64_t FindOwner(const Collider& c) const {
    for (const GameObject* go = c.gameObject(); go != nullptr; go = go->Parent()) {
      const Rigidbody* b = go->GetComponent<Rigidbody>();
      if (b != nullptr && b->proxy_ != 0) return b->proxy_;
    }
    return 0;
  }

  // Finds the collider's body again. Called when that may have changed: the collider joined, a body
  // joined above it or left, or its object or an ancestor was re-parented.
  void Associate(ColliderRec& r) {
    const std::uint64_t owner = FindOwner(*r.collider);
    if (owner == r.body) return;
    if (BodyRec* old = FindBody(r.body)) {
      std::erase(old->parts, r.key);
      RebuildBody(*old);  // now: its compound must not keep a shape it no longer owns a claim to
    }
    r.body = owner;
    if (BodyRec* b = FindBody(owner)) {
      b->parts.push_back(r.key);
      b->shapeDirty = true;
    }
    UpdateSolid(r, false);
    Rejoin(r);
  }

  void AssociateAll() {
    for (auto& [k, c] : colliders) {
      c->hierarchySeen = c->transform->HierarchyVersion();
      Associate(*c);
    }
  }

  // Registered colliders on the object and below it, in registration order (the order the full
  // walk used, which decides the order of a body's compound children).
  std::vector<ColliderRec*> CollidersUnder(const GameObject& root) {
    std::vector<ColliderRec*> found;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
      if (ColliderRec* r = FindCollider(c->proxy_)) found.push_back(r);
    std::sort(found.begin(), found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->key < b->key; });
    return found;
  }

  // Drops the slots of colliders that left, keeping registration order.
  void CompactOrder() {
    if (!orderHoles) return;
    std::erase(colliderOrder, nullptr);
    for (std::size_t i = 0; i < colliderOrder.size(); ++i) colliderOrder[i]->slot = i;
    orderHoles = false;
  }

  // --- bodies ------------------------------------------------------------------------------------

  btTransform BodyTarget(BodyRec& b) {
    const Transform& t = *b.body->transform();
    return MakeTransform(t.Position(), t.Rotation());
  }

  void RebuildBody(BodyRec& b) {
    const bool inWorld = b.rb->getBroadphaseHandle() != nullptr;
    if (inWorld) dynamics.removeRigidBody(b.rb.get());
    // Offsets come from the transforms of the moment, which kinematic bodies follow anyway.
    const btTransform inv = BodyTarget(b).inverse();
    auto compound = std::make_unique<btCompoundShape>();
    b.children.clear();
    for (std::uint64_t key : b.parts) {
      ColliderRec* c = FindCollider(key);
      if (c == nullptr || c->collider->isTrigger()) continue;
      if (c->shapeDirty) RebuildColliderShape(*c);
      Vector3 p;
      Quaternion q;
      ReadPose(*c, p, q);
      compound->addChildShape(inv * MakeTransform(p, q), c->shape.get());
      b.children.push_back(key);
    }
    btCollisionShape* shape = compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound.get())
                                                                : static_cast<btCollisionShape*>(&b.empty);
    b.rb->setCollisionShape(shape);
    b.compound = std::move(compound);
    b.shapeDirty = false;
    ApplySettings(b);
    dynamics.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyGravity(b);
  }

  void ApplySettings(BodyRec& b) {
    Rigidbody& rb = *b.body;
    const bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
      b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->setMassProps(0, btVector3(0, 0, 0));
      b.rb->setActivationState(DISABLE_DEACTIVATION);
      b.rb->setLinearVelocity(btVector3(0, 0, 0));
      b.rb->setAngularVelocity(btVector3(0, 0, 0));
      b.motion.setWorldTransform(b.rb->getWorldTransform());
    } else {
      b.rb->setCollisionFlags(flags);
      btVector3 inertia(0, 0, 0);
      if (b.rb->getCollisionShape() == &b.empty) {
        inertia = btVector3(1, 1, 1) * (0.1f * rb.mass());
      } else {
        b.rb->getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
      }
      b.rb->setMassProps(rb.mass(), inertia);
      b.rb->updateInertiaTensor();
      if (wasKinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
      }
      b.rb->forceActivationState(ACTIVE_TAG);
      b.rb->activate(true);
    }
    b.settingsDirty = false;
  }

  void ApplyGravity(BodyRec& b) {
    const bool use = b.body->useGravity();
    int flags = b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    b.rb->setFlags(use ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(use ? dynamics.getGravity() : btVector3(0, 0, 0));
  }

  void RemoveJointsOf(std::uint64_t bodyKey) {
    for (auto& [k, j] : joints) {
      if (j->constraint && (j->bodyA == bodyKey || j->bodyB == bodyKey)) {
        dynamics.removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->bodyA = j->bodyB = 0;
        j->dirty = true;
      }
    }
  }

  // --- joints ------------------------------------------------------------------------------------

  btTransform CurrentPose(BodyRec& b) {
    if (b.kinematic) {
      btTransform t;
      b.motion.getWorldTransform(t);
      return t;
    }
    return b.rb->getWorldTransform();
  }

  void UpdateJoint(JointRec& j) {
    Joint& joint = *j.joint;
    Rigidbody* own = joint.gameObject()->GetComponent<Rigidbody>();
    Rigidbody* other = joint.connectedBody();
    const std::uint64_t a = own != nullptr && own->proxy_ != 0 ? own->proxy_ : 0;
    const std::uint64_t b = other != nullptr ? other->proxy_ : 0;
    if (!j.dirty && a == j.bodyA && b == j.bodyB) return;
    if (j.constraint) {
      dynamics.removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
    j.bodyA = j.bodyB = 0;
    j.dirty = false;
    BodyRec* ba = FindBody(a);
    BodyRec* bb = FindBody(b);
    if (ba == nullptr || bb == nullptr || ba == bb) return;
    const btTransform ta = CurrentPose(*ba);
    const btTransform tb = CurrentPose(*bb);
    if (joint.Kind() == JointKind::Fixed) {
      const btTransform frameA = btTransform::getIdentity();
      const btTransform frameB = tb.inverse() * ta;
      auto fixed = std::make_unique<btFixedConstraint>(*ba->rb, *bb->rb, frameA, frameB);
      // Stiff: a nailed body should ride along, not sag on the joint.
      for (int axis = 0; axis < 6; ++axis) {
        fixed->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
        fixed->setParam(BT_CONSTRAINT_STOP_CFM, 0.f, axis);
      }
      j.constraint = std::move(fixed);
    } else {
      auto& cj = static_cast<CharacterJoint&>(joint);
      const btTransform frameA(btQuaternion::getIdentity(), ToBt(cj.anchor()));
      const btTransform frameB = tb.inverse() * ta * frameA;
      auto cone = std::make_unique<btConeTwistConstraint>(*ba->rb, *bb->rb, frameA, frameB);
      const float swing = cj.swingLimit() * Math::Deg2Rad;
      cone->setLimit(swing, swing, cj.twistLimit() * Math::Deg2Rad);
      j.constraint = std::move(cone);
    }
    dynamics.addConstraint(j.constraint.get(), true);
    j.bodyA = a;
    j.bodyB = b;
  }

  // --- step --------------------------------------------------------------------------------------

  // Only what changed since the last step costs more than a look at two counters: a collider whose
  // object or an ancestor was re-parented finds its body again, and a static one whose transform
  // or layer changed takes its new pose (colliders of bodies follow their bodies after the step).
  void PollColliders() {
    CompactOrder();
    for (ColliderRec* r : colliderOrder) {
      const Transform& t = *r->transform;
      if (t.HierarchyVersion() != r->hierarchySeen) {
        r->hierarchySeen = t.HierarchyVersion();
        Associate(*r);
      }
      if (r->shapeDirty || (r->body == 0 && (t.PoseVersion() != r->poseSeen || r->object->Layer() != r->layer)))
        SyncCollider(*r);
    }
  }

  void PreStep() {
    PollColliders();
    for (auto& [k, b] : bodies) {
      BodyRec& rec = *b;
      if (rec.shapeDirty) RebuildBody(rec);
      if (rec.settingsDirty) {
        dynamics.removeRigidBody(rec.rb.get());
        ApplySettings(rec);
        dynamics.addRigidBody(rec.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      }
      ApplyGravity(rec);
      Rigidbody& body = *rec.body;
      const Transform& t = *body.transform();
      if (rec.kinematic) {
        const Vector3 p = body.movePosition_ ? *body.movePosition_ : t.Position();
        const Quaternion q = body.moveRotation_ ? *body.moveRotation_ : t.Rotation();
        rec.motion.setWorldTransform(MakeTransform(p, q));
      } else {
        const Vector3 tp = t.Position();
        const Quaternion tq = t.Rotation();
        const bool teleported = !Near(tp, rec.writtenPosition) || !Near(tq, rec.writtenRotation);
        if (teleported || body.movePosition_ || body.moveRotation_) {
          btTransform pose = rec.rb->getWorldTransform();
          if (teleported) pose = MakeTransform(tp, tq);
          if (body.movePosition_) pose.setOrigin(ToBt(*body.movePosition_));
          if (body.moveRotation_) pose.setRotation(ToBt(*body.moveRotation_));
          rec.rb->setWorldTransform(pose);
          rec.rb->setInterpolationWorldTransform(pose);
          rec.motion.setWorldTransform(pose);
          rec.previous = pose;
          rec.rb->activate(true);
        }
        if (glm::dot(body.pendingForce_, body.pendingForce_) > 0) {
          rec.rb->applyCentralForce(ToBt(body.pendingForce_));
          rec.rb->activate(true);
        }
      }
      body.pendingForce_ = Vector3(0.f);
    }
    for (auto& [k, j] : joints) UpdateJoint(*j);
  }

  static int Depth(const GameObject* go) {
    int d = 0;
    for (; go->Parent() != nullptr; go = go->Parent()) ++d;
    return d;
  }

  void PostStep(bool lastStepOfFrame, float alpha) {
    // Parents first: writing a parent body's pose moves its children's transforms, which must then
    // take their own poses (ragdoll bones are bodies under bodies).
    order.clear();
    for (auto& [k, b] : bodies) order.emplace_back(Depth(b->body->gameObject()), b.get());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, recPtr] : order) {
      BodyRec& rec = *recPtr;
      Rigidbody& body = *rec.body;
      Transform& t = *body.transform();
      if (rec.kinematic) {
        if (body.movePosition_ || body.moveRotation_) {
          btTransform pose;
          rec.motion.getWorldTransform(pose);
          t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
      } else {
        const btTransform& pose = rec.rb->getWorldTransform();
        if (body.interpolation() == RigidbodyInterpolation::Interpolate) {
          if (lastStepOfFrame) {
            const Vector3 p = glm::mix(FromBt(rec.previous.getOrigin()), FromBt(pose.getOrigin()), alpha);
            const Quaternion q =
                Math::SlerpUnclamped(FromBt(rec.previous.getRotation()), FromBt(pose.getRotation()), alpha);
            t.SetPositionAndRotation(p, q);
          }
          rec.previous = pose;
        } else {
          t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
      }
      body.movePosition_.reset();
      body.moveRotation_.reset();
    }
    for (auto& [depth, rec] : order) {
      const Transform& t = *rec->body->transform();
      rec->writtenPosition = t.Position();
      rec->writtenRotation = t.Rotation();
    }
    // Colliders of bodies follow the transforms just written (and kinematic bodies' transforms).
    for (auto& [depth, rec] : order)
      for (std::size_t i = 0; i < rec->parts.size(); ++i)
        if (ColliderRec* c = FindCollider(rec->parts[i])) SyncCollider(*c);
  }

  // --- triggers ----------------------------------------------------------------------------------

  bool Eligible(const ColliderRec& r) const { return !r.collider->IsDestroying(); }

  // Whether a pair can raise trigger events at all (not whether it touches). The query broadphase's
  // filter asks when it makes a pair; each step asks again, as a pair made earlier may have stopped
  // qualifying (the other way round needs a `Rejoin`).
  bool MayReport(const ColliderRec& a, const ColliderRec& b) const {
    if (&a == &b) return false;
    if (!a.collider->isTrigger() && !b.collider->isTrigger()) return false;
    if (a.body == 0 && b.body == 0) return false;
    if (a.body == b.body) return false;
    return settings->LayersCollide(a.layer, b.layer);
  }

  struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      touching = true;
      return 0;
    }
  };

  // Whether the trigger `t` touches `other`, judged as a contact test run from the trigger judges it:
  // the trigger's box against the other's box in the tree, then Bullet's contact test of the two
  // (which also reports shapes a hair apart once their boxes overlap, so the box test matters).
  bool TriggerTouches(ColliderRec& t, ColliderRec& other) {
    btVector3 min, max;
    t.shape->getAabb(t.query.getWorldTransform(), min, max);
    const auto* proxy = static_cast<const btDbvtProxy*>(other.query.getBroadphaseHandle());
    if (!Intersect(btDbvtVolume::FromMM(min, max), proxy->leaf->volume)) return false;
    TouchCallback cb;
    queryWorld.contactPairTest(&t.query, &other.query, cb);
    return cb.touching;
  }

  // The candidates come from the query broadphase's own pair cache: the pairs that passed
  // `MayReport` and whose boxes in the tree overlap (plus a few that parted lately, which the
  // upkeep drops over the next steps). No query of the tree per trigger. Running the upkeep here
  // also rebalances the tree, bit by bit, for queries.
  void FindPairs(std::vector<Pair>& current) {
    current.clear();
    queryBroadphase.calculateOverlappingPairs(&queryDispatcher);
    btBroadphasePairArray& pairs = queryBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& pair = pairs[i];
      ColliderRec& a = RecOf(pair.m_pProxy0);
      ColliderRec& b = RecOf(pair.m_pProxy1);
      if (!Eligible(a) || !Eligible(b) || !MayReport(a, b)) continue;
      const bool touching =
          (a.collider->isTrigger() && TriggerTouches(a, b)) || (b.collider->isTrigger() && TriggerTouches(b, a));
      if (touching) current.emplace_back(std::min(a.key, b.key), std::max(a.key, b.key));
    }
    std::sort(current.begin(), current.end());
  }

  void DispatchTriggers() {
    FindPairs(scratch);
    std::vector<Pair> enters, stays, exits;
    std::set_difference(previous.begin(), previous.end(), scratch.begin(), scratch.end(), std::back_inserter(exits));
    std::set_difference(scratch.begin(), scratch.end(), previous.begin(), previous.end(), std::back_inserter(enters));
    std::set_intersection(scratch.begin(), scratch.end(), previous.begin(), previous.end(), std::back_inserter(stays));
    previous.swap(scratch);
    for (const Pair& p : exits) Send(2, p);
    for (const Pair& p : enters) Send(0, p);
    for (const Pair& p : stays) Send(1, p);
  }

  // --- collisions --------------------------------------------------------------------------------

  // The collider of one side of a contact: a static solid, or the compound child of a body.
  std::uint64_t ContactCollider(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderRec*>(o->getUserPointer())->key;
    if (o->getUserIndex() != kBodyTag) return 0;
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return 0;
    return b->children[static_cast<std::size_t>(childIndex)];
  }

  void DispatchCollisions() {
    found.clear();
    btDispatcher& d = dynDispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > 0.01f) continue;
        const std::uint64_t a = ContactCollider(m->getBody0(), pt.m_index0);
        const std::uint64_t b = ContactCollider(m->getBody1(), pt.m_index1);
        if (a == 0 || b == 0 || a == b) continue;
        found.push_back({{std::min(a, b), std::max(a, b)}, FromBt(pt.getPositionWorldOnB())});
      }
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
        found.end());
    std::vector<std::pair<Pair, Vector3>> enters, exits;
    std::size_t i = 0, k = 0;
    while (i < found.size() || k < touching.size()) {
      if (k == touching.size() || (i < found.size() && found[i].first < touching[k].first)) {
        enters.push_back(found[i++]);
      } else if (i == found.size() || touching[k].first < found[i].first) {
        exits.push_back(touching[k++]);
      } else {
        ++i;
        ++k;
      }
    }
    touching.swap(found);
    for (const auto& [p, point] : exits) SendCollision(false, p, point);
    for (const auto& [p, point] : enters) SendCollision(true, p, point);
  }

  void SendCollision(bool enter, const Pair& p, const Vector3& point) {
    Ref<Collider> a, b;
    for (int side = 0; side < 2; ++side) {
      if (!PairLive(p, a, b)) return;
      Collider* own = side == 0 ? a.Get() : b.Get();
      Collider* other = side == 0 ? b.Get() : a.Get();
      const BodyRec* body = FindBody(FindCollider(side == 0 ? p.second : p.first)->body);
      const Collision collision{other, body != nullptr ? body->body : nullptr, other->gameObject(), point};
      std::vector<Ref<Component>> comps;
      for (Component* c : own->gameObject()->Components()) comps.emplace_back(c);
      for (const auto& ref : comps) {
        if (!PairLive(p, a, b)) return;
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        LoggedCall([&] {
          if (enter) {
            ComponentAccess::CollisionEnter(*c, collision);
          } else {
            ComponentAccess::CollisionExit(*c, collision);
          }
        });
      }
    }
  }

  // Both colliders must still be registered and not marked for destruction (a callback may have
  // disabled or destroyed one).
  bool PairLive(const Pair& p, Ref<Collider>& a, Ref<Collider>& b) {
    ColliderRec* ra = FindCollider(p.first);
    ColliderRec* rb = FindCollider(p.second);
    if (ra == nullptr || rb == nullptr) return false;
    a = ra->ref;
    b = rb->ref;
    return a && b && !a->IsDestroying() && !b->IsDestroying();
  }

  void Send(int kind, const Pair& p) {
    Ref<Collider> a, b;
    if (!PairLive(p, a, b)) return;
    // The trigger's object hears first (the earlier registered one when both are triggers).
    const bool swap = !a->isTrigger() && b->isTrigger();
    for (int step = 0; step < 2; ++step) {
      const int side = swap ? 1 - step : step;
      if (!PairLive(p, a, b)) return;
      GameObject* target = (side == 0 ? a : b)->gameObject();
      std::vector<Ref<Component>> comps;
      for (Component* c : target->Components()) comps.emplace_back(c);
      for (const auto& ref : comps) {
        if (!PairLive(p, a, b)) return;
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        Deliver(kind, *c, side == 0 ? b.Get() : a.Get());
      }
    }
  }

  // --- queries -----------------------------------------------------------------------------------

  bool SeesTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && settings->queriesHitTriggers);
  }

  struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    std::span<Ref<Collider>> results;
    const btCollisionObject* self = nullptr;
    const btCollisionObject* last = nullptr;
    int count = 0;
    unsigned mask = 0;
    bool triggers = true;
    bool needsCollision(btBroadphaseProxy* p) const override {
      if (count >= static_cast<int>(results.size())) return false;
      const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() != kColliderTag) return false;
      const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
      // The object's layer now, not as of the last step: a layer change counts at once.
      if (((mask >> r->object->Layer()) & 1u) == 0) return false;
      if (!triggers && r->collider->isTrigger()) return false;
      return !r->collider->IsDestroying();
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      const btCollisionObject* o =
          w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
      if (o == last || count >= static_cast<int>(results.size())) return 0;
      last = o;
      results[count++] = static_cast<const ColliderRec*>(o->getUserPointer())->ref;
      return 0;
    }
  };

  int Overlap(btCollisionShape& shape, const btTransform& pose, std::span<Ref<Collider>> results, int layerMask,
              QueryTriggerInteraction q) {
    if (results.empty()) return 0;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.results = results;
    cb.self = &probe;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.triggers = SeesTriggers(q);
    queryWorld.contactTest(&probe, cb);
    return cb.count;
  }

  PhysicsSettings* settings;
  btDefaultCollisionConfiguration dynConfig;
  btCollisionDispatcher dynDispatcher;
  btDbvtBroadphase dynBroadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  btDefaultCollisionConfiguration queryConfig{QueryPools()};
  btCollisionDispatcher queryDispatcher;
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld queryWorld;
  LayerFilter layerFilter;
  TriggerPairFilter triggerFilter;

  std::map<std::uint64_t, std::unique_ptr<ColliderRec>> colliders;
  std::map<std::uint64_t, std::unique_ptr<BodyRec>> bodies;
  std::map<std::uint64_t, std::unique_ptr<JointRec>> joints;
  std::vector<Pair> previous, scratch;
  std::vector<std::pair<Pair, Vector3>> touching, found;  // solid contacts, by collider pair
  std::vector<std::pair<int, BodyRec*>> order;            // bodies by depth, for the step's write-back
  std::vector<ColliderRec*> colliderOrder;                // registration order; null where one left
  bool orderHoles = false;
  std::uint64_t nextKey = 1;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(settings_)) {}
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::LoadProjectSettings(const std::filesystem::path& file) {
  std::string error;
  if (!settings_.LoadFile(file, error)) {
    Log::Error("[Physics] " + error);
    return false;
  }
  impl_->dynamics.setGravity(ToBt(settings_.gravity));
  SettingsChanged();
  return true;
}

void PhysicsWorld::SettingsChanged() {
  // Contact pairs are filtered when Bullet makes them: re-adding everything filters them again.
  for (auto& [k, b] : impl_->bodies) b->shapeDirty = true;
  for (auto& [k, c] : impl_->colliders) c->shapeDirty = true;
}

void PhysicsWorld::FixedStep() {
  Impl& im = *impl_;
  im.dynamics.setGravity(ToBt(settings_.gravity));
  im.PreStep();
  im.dynamics.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
  const double acc = Engine::Current().TimeData().fixedAccumulator;
  const bool last = acc < Time::kFixedDeltaTime - 1e-9;
  im.PostStep(last, static_cast<float>(acc / Time::kFixedDeltaTime));
  im.DispatchTriggers();
  im.DispatchCollisions();
}

void PhysicsWorld::SyncTransforms() {
  // Every collider, not only those whose transform versions moved.
  Impl& im = *impl_;
  im.AssociateAll();
  for (auto& [k, c] : im.colliders) im.SyncCollider(*c);
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::span<Ref<Collider>> results, int layerMask,
                                QueryTriggerInteraction triggers) {
  btSphereShape sphere(std::max(radius, 0.f));
  return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), results, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             std::span<Ref<Collider>> results, int layerMask, QueryTriggerInteraction triggers) {
  const Vector3 half = glm::abs(halfExtents);
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return impl_->Overlap(box, MakeTransform(center, Math::Normalize(orientation)), results, layerMask, triggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit& hit) {
  const Vector3 dir = Math::Normalized(direction);
  if (dir == Vector3(0.f) || !(maxDistance > 0)) return false;
  // Bullet needs a finite segment; a kilometre-scale cap is far beyond any level.
  const float length = std::min(maxDistance, 1e5f);
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    unsigned mask = 0;
    bool triggers = true;
    bool needsCollision(btBroadphaseProxy* p) const override {
      const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() != kColliderTag) return false;
      const auto* r = static_cast<const Impl::ColliderRec*>(o->getUserPointer());
      if (((mask >> r->object->Layer()) & 1u) == 0) return false;
      if (!triggers && r->collider->isTrigger()) return false;
      return !r->collider->IsDestroying();
    }
  };
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  Callback cb(from, to);
  cb.mask = static_cast<unsigned>(layerMask);
  cb.triggers = impl_->SeesTriggers(triggers);
  impl_->queryWorld.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = static_cast<const Impl::ColliderRec*>(cb.m_collisionObject->getUserPointer())->collider;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = Math::Normalized(FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * length;
  return true;
}

std::size_t PhysicsWorld::ColliderCount() const {
  return impl_->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::ConstraintCount() const {
  return static_cast<std::size_t>(impl_->dynamics.getNumConstraints());
}

void PhysicsWorld::Register(Collider& c) {
  if (c.proxy_ != 0) return;
  Impl& im = *impl_;
  auto rec = std::make_unique<Impl::ColliderRec>();
  rec->key = im.nextKey++;
  rec->ref = Ref<Collider>(&c);
  rec->collider = &c;
  rec->object = c.gameObject();
  rec->transform = c.transform();
  rec->layer = c.gameObject()->Layer();
  rec->query.setUserPointer(rec.get());
  rec->query.setUserIndex(kColliderTag);
  rec->slot = im.colliderOrder.size();
  rec->hierarchySeen = rec->transform->HierarchyVersion();
  c.proxy_ = rec->key;
  Impl::ColliderRec& r = *rec;
  im.colliders.emplace(r.key, std::move(rec));
  im.colliderOrder.push_back(&r);
  im.RebuildColliderShape(r);
  im.Associate(r);
}

void PhysicsWorld::Unregister(Collider& c) {
  Impl& im = *impl_;
  auto it = im.colliders.find(c.proxy_);
  c.proxy_ = 0;
  if (it == im.colliders.end()) return;
  Impl::ColliderRec& r = *it->second;
  if (Impl::BodyRec* b = im.FindBody(r.body)) {
    std::erase(b->parts, r.key);
    im.RebuildBody(*b);  // at once: the compound must not keep the shape that goes now
  }
  if (r.solid) im.dynamics.removeCollisionObject(r.solid.get());
  im.queryWorld.removeCollisionObject(&r.query);
  im.colliderOrder[r.slot] = nullptr;
  im.orderHoles = true;
  const std::uint64_t key = r.key;
  std::erase_if(im.previous, [key](const Impl::Pair& p) { return p.first == key || p.second == key; });
  std::erase_if(im.touching, [key](const auto& t) { return t.first.first == key || t.first.second == key; });
  im.colliders.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  Impl::ColliderRec* r = impl_->FindCollider(c.proxy_);
  if (r == nullptr) return;
  r->shapeDirty = true;
  impl_->SyncCollider(*r);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) const {
  auto it = impl_->colliders.find(c.proxy_);
  if (it == impl_->colliders.end()) return nullptr;
  const Impl::BodyRec* b = impl_->FindBody(it->second->body);
  return b != nullptr ? b->body : nullptr;
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.proxy_ != 0) return;
  Impl& im = *impl_;
  auto rec = std::make_unique<Impl::BodyRec>();
  rec->key = im.nextKey++;
  rec->ref = Ref<Rigidbody>(&b);
  rec->body = &b;
  const btTransform pose = im.BodyTarget(*rec);
  rec->motion.setWorldTransform(pose);
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), &rec->motion, &rec->empty);
  rec->rb = std::make_unique<btRigidBody>(info);
  rec->rb->setWorldTransform(pose);
  rec->rb->setInterpolationWorldTransform(pose);
  rec->rb->setUserPointer(rec.get());
  rec->rb->setUserIndex(kBodyTag);
  rec->previous = pose;
  rec->writtenPosition = b.transform()->Position();
  rec->writtenRotation = b.transform()->Rotation();
  b.proxy_ = rec->key;
  Impl::BodyRec& r = *rec;
  im.bodies.emplace(r.key, std::move(rec));
  // Only colliders on its object and below can change owner.
  for (Impl::ColliderRec* c : im.CollidersUnder(*b.gameObject())) im.Associate(*c);
  im.RebuildBody(r);
  if (!r.kinematic) {
    r.rb->setLinearVelocity(ToBt(b.velocity_));
    r.rb->setAngularVelocity(ToBt(b.angularVelocity_));
  }
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  Impl& im = *impl_;
  auto it = im.bodies.find(b.proxy_);
  b.proxy_ = 0;
  if (it == im.bodies.end()) return;
  Impl::BodyRec& r = *it->second;
  b.velocity_ = FromBt(r.rb->getLinearVelocity());
  b.angularVelocity_ = FromBt(r.rb->getAngularVelocity());
  im.RemoveJointsOf(r.key);
  im.dynamics.removeRigidBody(r.rb.get());
  // Its parts find their next owner (a body further up, or none); the rest keep theirs. The body
  // leaves first, so that nothing rebuilds it on the way.
  std::vector<std::uint64_t> parts = std::move(r.parts);
  std::sort(parts.begin(), parts.end());
  im.bodies.erase(it);
  for (std::uint64_t key : parts)
    if (Impl::ColliderRec* c = im.FindCollider(key)) im.Associate(*c);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  // At once, so that an impulse right after a switch to dynamic (a ragdoll's kick) is not lost.
  Impl::BodyRec* r = impl_->FindBody(b.proxy_);
  if (r == nullptr) return;
  impl_->dynamics.removeRigidBody(r->rb.get());
  impl_->ApplySettings(*r);
  impl_->dynamics.addRigidBody(r->rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  impl_->ApplyGravity(*r);
}

void PhysicsWorld::ApplyForce(Rigidbody& b, const Vector3& force, int mode) {
  Impl::BodyRec* r = impl_->FindBody(b.proxy_);
  if (r == nullptr || r->kinematic || b.isKinematic()) return;
  if (mode == static_cast<int>(ForceMode::Impulse)) {
    r->rb->applyCentralImpulse(ToBt(force));
  } else {
    r->rb->setLinearVelocity(r->rb->getLinearVelocity() + ToBt(force));
  }
  r->rb->activate(true);
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& b, const Vector3* linear, const Vector3* angular) {
  Impl::BodyRec* r = impl_->FindBody(b.proxy_);
  if (r == nullptr || r->kinematic) return;
  if (linear != nullptr) r->rb->setLinearVelocity(ToBt(*linear));
  if (angular != nullptr) r->rb->setAngularVelocity(ToBt(*angular));
  r->rb->activate(true);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& b, bool angular) const {
  const Impl::BodyRec* r = impl_->FindBody(b.proxy_);
  if (r == nullptr) return angular ? b.angularVelocity_ : b.velocity_;
  return FromBt(angular ? r->rb->getAngularVelocity() : r->rb->getLinearVelocity());
}

bool PhysicsWorld::BodyPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const {
  const Impl::BodyRec* r = impl_->FindBody(b.proxy_);
  if (r == nullptr) return false;
  const btTransform& t = r->rb->getWorldTransform();
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
  return true;
}

void PhysicsWorld::Register(Joint& j) {
  if (j.proxy_ != 0) return;
  auto rec = std::make_unique<Impl::JointRec>();
  rec->key = impl_->nextKey++;
  rec->ref = Ref<Joint>(&j);
  rec->joint = &j;
  j.proxy_ = rec->key;
  impl_->joints.emplace(rec->key, std::move(rec));
}

void PhysicsWorld::Unregister(Joint& j) {
  auto it = impl_->joints.find(j.proxy_);
  j.proxy_ = 0;
  if (it == impl_->joints.end()) return;
  if (it->second->constraint) impl_->dynamics.removeConstraint(it->second->constraint.get());
  impl_->joints.erase(it);
}

void PhysicsWorld::JointChanged(Joint& j) {
  auto it = impl_->joints.find(j.proxy_);
  if (it != impl_->joints.end()) it->second->dirty = true;
}

}  // namespace dreeve
