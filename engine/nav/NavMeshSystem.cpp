/*
 * Builds a tiled navigation mesh from box colliders and moves a Detour crowd of agents over it. A
 * build rasterises the boxes into tile cache layers, turns those into mesh tiles, cuts the
 * obstacles and then fills the crowd. Surface changes only set a dirty flag and obstacle changes
 * only mark records; AfterEndOfFrame works both off, and EnsureBuilt runs a pending build earlier.
 * A build replaces mesh, query, cache and crowd, so crowd indices, obstacle references and Detour
 * pointers do not outlive it. Update steps the crowd and copies its positions to the transforms.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace dreeve {
namespace {

// Sizes the tile cache and the tile bits of the mesh as well; layers beyond this number are
// dropped in RasterizeTile.
constexpr int kLayersPerTile = 4;
// With voxels of 0.2 a tile is 9.6 units wide. The layer header stores sizes in single bytes, so
// this must not exceed 255.
constexpr int kTileSize = 48;  // voxels per tile edge
// A 50 x 50 tile map carves one obstacle per closed tile, with room for its objects' obstacles.
constexpr int kMaxObstacles = 8192;
constexpr int kRequestBatch = 48;  // the tile cache queues at most 64 obstacle requests
// The query filter passes only polygons that carry an included flag; one left at 0 would be
// invisible to queries and agents.
constexpr unsigned short kWalkFlag = 1;

// Recast and Detour allocate through their own functions, so each object must go back through the
// matching free function and not through delete. The pointer type picks the overload.
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using DtPtr = std::unique_ptr<T, NavMeshDeleter>;

// Layers are kept uncompressed: levels are small and rebuilds must be quick.
struct CopyCompressor final : dtTileCacheCompressor {
  // A copy has exactly the size of its input, so this bound is enough for compress.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// The tile cache calls this for each mesh tile it builds, also when an obstacle change rebuilds
// one, so the flags and areas survive carving.
struct AreaFlags final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      // Walkable ground becomes area 0, which is bit 0 of an area mask: SamplePosition tests that
      // bit and reports a mask of 1.
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
      polyFlags[i] = kWalkFlag;
    }
  }
};

void ToDt(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromDt(const float* v) {
  return {v[0], v[1], v[2]};
}

// Collects the boxes as world-space triangles, eight shared vertices to a box, along with the
// bounds that later fix the tile grid.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  // The bounds start inside out, so the first vertex sets both.
  Vector3 bmin{std::numeric_limits<float>::max()}, bmax{-std::numeric_limits<float>::max()};

  int AddVertex(const Vector3& v) {
    verts.insert(verts.end(), {v.x, v.y, v.z});
    bmin = glm::min(bmin, v);
    bmax = glm::max(bmax, v);
    // Three floats make a vertex: after the third one, 9 / 3 - 1 gives index 2.
    return static_cast<int>(verts.size() / 3) - 1;
  }
  // Winding as Recast reads it (its normal is (b - a) x (c - a)) facing `outward`.
  void AddTriangle(int a, int b, int c, const Vector3& outward) {
    const Vector3 va = FromDt(&verts[a * 3]), vb = FromDt(&verts[b * 3]), vc = FromDt(&verts[c * 3]);
    // Recast takes a triangle as walkable by the upward part of its normal. A mirrored scale turns
    // the winding round, and without the swap the top of such a box would face down and not be
    // walkable.
    if (glm::dot(glm::cross(vb - va, vc - va), outward) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  void AddBox(const BoxCollider& box) {
    const Transform& t = *box.transform();
    const Vector3 h = box.size() * 0.5f;
    int idx[8];
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose the positive side on x, y and z: corner 5, binary 101, lies at
      // +x, -y, +z.
      const Vector3 local = box.center() + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      idx[i] = AddVertex(t.TransformPoint(local));
    }
    // Serves as the inside point from which each face's outward direction is measured.
    const Vector3 centre = t.TransformPoint(box.center());
    // Faces by the corner bit that is fixed on them.
    for (int axis = 0; axis < 3; ++axis) {
      for (int side = 0; side < 2; ++side) {
        // For axis 1 and side 1 the loop below picks corners 2, 3, 6 and 7, the local top face.
        int face[4], n = 0;
        for (int i = 0; i < 8; ++i)
          if (((i >> axis) & 1) == side) face[n++] = idx[i];
        // face[0..3] are corners in bit order: 0, 1, 3, 2 runs round the face.
        const Vector3 fc = (FromDt(&verts[face[0] * 3]) + FromDt(&verts[face[3] * 3])) * 0.5f;
        const Vector3 out = fc - centre;
        // Both triangles share the diagonal from face[0] to face[3], so together they cover the
        // face once.
        AddTriangle(face[0], face[1], face[3], out);
        AddTriangle(face[0], face[3], face[2], out);
      }
    }
  }
};

// Smallest power of two holding `n` agents, and never below the minimum crowd.
int CapacityFor(int n) {
  // 100 agents give 128 slots, unless the minimum is larger; 0 agents give the minimum.
  return std::max(NavMeshSystem::kMinCrowdCapacity, static_cast<int>(dtNextPow2(static_cast<unsigned>(n))));
}

// Carries one crowd agent's state into a slot of another crowd on the same mesh. The corridor owns
// its path buffer, so it is refilled rather than copied; the local boundary holds plain values only
// (Detour merely forbids copying it), so its bytes are taken as they are, sparing a rebuild that
// would steer the agent differently. A path search in flight lives in the old crowd's queue: the
// agent waits for the new queue instead, which searches again from the same corridor end (the
// request Detour would have made). Off-mesh links are not built, so no agent is ever part-way
// along one.
static_assert(std::is_standard_layout_v<dtLocalBoundary> && !std::is_polymorphic_v<dtLocalBoundary>);
// The target must be a slot that addAgent has just filled: its active mark is not set here.
void MoveAgentState(const dtCrowdAgent& from, dtCrowdAgent& to) {
  to.state = from.state;
  to.partial = from.partial;
  // The reset gives the new corridor its start; setCorridor then copies the target and the polygon
  // list into the buffer this agent owns.
  to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
  to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
  std::memcpy(static_cast<void*>(&to.boundary), static_cast<const void*>(&from.boundary), sizeof(dtLocalBoundary));
  to.topologyOptTime = from.topologyOptTime;
  std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
  to.nneis = from.nneis;
  to.desiredSpeed = from.desiredSpeed;
  dtVcopy(to.npos, from.npos);
  dtVcopy(to.disp, from.disp);
  dtVcopy(to.dvel, from.dvel);
  dtVcopy(to.nvel, from.nvel);
  dtVcopy(to.vel, from.vel);
  to.params = from.params;
  std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
  std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
  std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
  to.ncorners = from.ncorners;
  to.targetState = from.targetState;
  if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
  to.targetRef = from.targetRef;
  dtVcopy(to.targetPos, from.targetPos);
  // The old reference belongs to the other crowd's queue and has no meaning in this one.
  to.targetPathqRef = DT_PATHQ_INVALID;
  to.targetReplan = from.targetReplan;
  to.targetReplanTime = from.targetReplanTime;
}

}  // namespace

// Owns the Detour objects and the records of agents and obstacles. The Detour pointers are null
// while there is no mesh, so methods test them before use.
struct NavMeshSystem::Impl {
  // One per registered agent, kept dense (a leaving agent's record takes the last one's place), so
  // that the frame's loops touch only agents that exist.
  struct AgentRec {
    Ref<NavMeshAgent> ref;
    NavMeshAgent* agent = nullptr;  // valid while registered: the agent unregisters itself before it dies
    // Stays -1 while the agent has no crowd slot. It is separate from the agent's slot_, which is
    // the index of this record in the agents list.
    int idx = -1;                   // crowd index
    // Lasts for one Step, which reads the velocity if the agent is not on a path and then clears
    // the flag.
    bool velocitySet = false;
    Vector3 velocity{0.f};
    // Path length left at the moment of stopping; the crowd drops its path then, so it can no
    // longer be measured.
    float stoppedRemaining = 0;
  };
  struct ObstacleRec {
    Ref<NavMeshObstacle> ref;
    NavMeshObstacle* obstacle = nullptr;
    // 0 while the obstacle is not cut into the mesh.
    dtObstacleRef dt = 0;
    // Starts true so that the next ApplyObstacles looks at a new record without a change call.
    bool dirty = true;
    std::uint64_t poseVersion = 0;  // the transform's pose version when the pose below was read
    Vector3 position{0.f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.f};
  };

  // Build settings taken from the first surface.
  struct Settings {
    // Kept after the build, because AddObstacle widens shapes by the radius the mesh was shrunk
    // with.
    float radius = 0.5f, height = 2, climb = 0.4f, slope = 45, cs = 0.2f;
  } settings;

  rcContext ctx{false};
  // The tile cache keeps pointers to the compressor, the allocator and the mesh process, so they
  // are declared before it and outlive it.
  CopyCompressor compressor;
  dtTileCacheAlloc alloc;
  AreaFlags meshProcess;
  DtPtr<dtNavMesh> navMesh;
  DtPtr<dtTileCache> tileCache;
  DtPtr<dtNavMeshQuery> query;
  DtPtr<dtCrowd> crowd;
  dtQueryFilter filter;
  // World bounds of the last geometry with their margins. The minimum is the origin of the tile
  // grid, and SamplePosition uses both to limit its search box.
  Vector3 bmin{0.f}, bmax{0.f};
  // Set when surfaces change; the next EnsureBuilt or AfterEndOfFrame then builds.
  bool dirty = false;
  std::vector<AgentRec> agents;
  // Counts agents that hold a slot without standing on the mesh too, since they fill the crowd
  // just the same.
  int crowdAgents = 0;  // occupied crowd slots: the registered agents with a crowd index
  std::vector<ObstacleRec> obstacles;
  // References of obstacles whose records are already gone but whose holes are still in the mesh.
  std::vector<dtObstacleRef> pendingRemovals;

  Impl() {
    // Any polygon with at least one flag passes, which kWalkFlag provides.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~Impl() {
    // The crowd refers to the mesh: it goes first.
    crowd.reset();
    query.reset();
    tileCache.reset();
    navMesh.reset();
  }

  void EnsureBuilt() {
    // A build replaces the crowd, so callers must come here before they take an agent pointer from
    // it.
    if (dirty) Build();
  }

  // --- build -------------------------------------------------------------------------------------

  static std::vector<NavMeshSurface*> Surfaces() {
    // The order matters: scenes, then roots, then each hierarchy decide which surface comes first
    // and lends its settings to the whole mesh.
    std::vector<NavMeshSurface*> out;
    for (Scene* scene : Engine::Current().Scenes())
      for (GameObject* root : scene->RootObjects())
        for (NavMeshSurface* s : root->GetComponentsInChildren<NavMeshSurface>())
          if (s->isActiveAndEnabled() && !s->IsDestroying()) out.push_back(s);
    return out;
  }

  void Build() {
    // Cleared before the early returns, so that a world without surfaces is not searched again
    // each frame.
    dirty = false;
    // The indices and obstacle references name slots in the objects freed below. Clearing them
    // keeps a stale number from being used on the new crowd or cache.
    for (AgentRec& a : agents) a.idx = -1;
    crowdAgents = 0;
    for (ObstacleRec& o : obstacles) {
      o.dt = 0;
      o.dirty = true;
    }
    // The old cache takes its holes with it, so nothing is left to remove.
    pendingRemovals.clear();
    crowd.reset();
    query.reset();
    tileCache.reset();
    navMesh.reset();

    const std::vector<NavMeshSurface*> surfaces = Surfaces();
    // Without surfaces the old mesh is gone and no new one takes its place; queries then fail and
    // agents stay off the mesh.
    if (surfaces.empty()) return;
    const NavMeshSurface& first = *surfaces.front();
    settings = {first.agentRadius(), first.agentHeight(), first.agentClimb(), first.agentSlope(), first.voxelSize()};
    Geometry geo;
    for (NavMeshSurface* s : surfaces) {
      // Each surface applies its own layer mask. A box below two nested surfaces is added for
      // both, which fills the same voxels again.
      const LayerMask mask(s->layerMask());
      for (BoxCollider* box : s->gameObject()->GetComponentsInChildren<BoxCollider>()) {
        if (!box->isActiveAndEnabled() || box->isTrigger() || box->IsDestroying()) continue;
        if (!mask.Contains(box->gameObject()->Layer())) continue;
        geo.AddBox(*box);
      }
    }
    if (geo.tris.empty()) return;
    if (!BuildTiles(geo)) {
      Log::Error("[NavMesh] The navigation mesh could not be built");
      // Drops what a failed build left behind, so that a non-null mesh means a finished one.
      crowd.reset();
      query.reset();
      tileCache.reset();
      navMesh.reset();
      return;
    }
    // Sized for all registered agents at once, which spares the loop below from growing the crowd
    // step by step.
    crowd = MakeCrowd(CapacityFor(static_cast<int>(agents.size())));
    // Position queries still work without a crowd, and the obstacles stay dirty for the next
    // ApplyObstacles.
    if (!crowd) return;
    // Obstacles come before agents, so that agents are placed on a mesh that already has its
    // holes.
    ApplyObstacles();
    for (AgentRec& a : agents) AddToCrowd(a);
  }

  bool BuildTiles(const Geometry& geo) {
    const float cs = std::max(settings.cs, 0.01f);
    // Heights are counted in steps of half a voxel edge: 0.1 for voxels of 0.2.
    const float ch = cs * 0.5f;
    // The margin gives even flat ground a volume: with a height of 2, ground at y = 0 gets bounds
    // from -1 to 3.
    bmin = geo.bmin - Vector3(0, 1, 0);
    bmax = geo.bmax + Vector3(0, settings.height + 1, 0);
    float fmin[3], fmax[3];
    ToDt(bmin, fmin);
    ToDt(bmax, fmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(fmin, fmax, cs, &gw, &gh);
    // Rounds up to whole tiles: ground 10 units wide has 50 voxels of 0.2, and (50 + 47) / 48
    // gives 2 tiles.
    const int tw = (gw + kTileSize - 1) / kTileSize;
    const int th = (gh + kTileSize - 1) / kTileSize;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.slope;
    // Height and radius round up and climb rounds down, so the mesh does not promise more room or
    // reach than the settings. With voxels of 0.2, height 2 gives 20 steps, climb 0.4 gives 4 and
    // radius 0.5 gives 3 voxels.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.height / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.climb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.radius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = kTileSize;
    // A tile is rasterised with a rim of its neighbours' ground; otherwise erosion would treat the
    // tile edge like a wall or drop. A radius of 3 voxels gives a rim of 6 and a grid of 60 by 60.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    dtTileCacheParams tcp{};
    ToDt(bmin, tcp.orig);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = kTileSize;
    tcp.height = kTileSize;
    // The tile cache takes these three in world units, unlike the voxel counts in cfg.
    tcp.walkableHeight = settings.height;
    tcp.walkableRadius = settings.radius;
    tcp.walkableClimb = settings.climb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tw * th * kLayersPerTile;
    tcp.maxObstacles = kMaxObstacles;
    tileCache.reset(dtAllocTileCache());
    if (dtStatusFailed(tileCache->init(&tcp, &alloc, &compressor, &meshProcess))) return false;

    // Tile and polygon numbers share 22 bits of a 32-bit polygon reference, leaving 10 for the
    // salt, the least Detour accepts. A 2 x 2 map has 16 layers: 4 tile bits and 18 polygon bits.
    // A 50 x 50 map has 10000 layers: 14 tile bits, and 8 polygon bits for 256 polygons a tile.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * kLayersPerTile)))), 14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams params{};
    ToDt(bmin, params.orig);
    // The mesh must use the same origin and tile size as the cache, or its tiles would not land on
    // the cached layers.
    params.tileWidth = kTileSize * cs;
    params.tileHeight = kTileSize * cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    navMesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(navMesh->init(&params))) return false;
    query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(navMesh.get(), 4096))) return false;

    // First all layers go into the cache, then the mesh tiles are made from them. Later obstacle
    // changes start from the cached layers and need no new rasterising.
    for (int ty = 0; ty < th; ++ty)
      for (int tx = 0; tx < tw; ++tx) RasterizeTile(geo, cfg, tx, ty);
    for (int ty = 0; ty < th; ++ty)
      for (int tx = 0; tx < tw; ++tx) tileCache->buildNavMeshTilesAt(tx, ty, navMesh.get());
    return true;
  }

  // Turns the geometry over one tile, rim included, into walkable layers and stores them in the
  // tile cache. When a Recast step fails, the method returns early, the tile stays empty and the
  // build goes on.
  void RasterizeTile(const Geometry& geo, const rcConfig& base, int tx, int ty) {
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With 0.2 voxels, a rim of 6 and an origin of 0, tile 1 spans 9.6 to 19.2 and its grid runs
    // from 8.4 to 20.4.
    cfg.bmin[0] = bmin.x + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = bmin.y;
    cfg.bmin[2] = bmin.z + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = bmin.x + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = bmax.y;
    cfg.bmax[2] = bmin.z + static_cast<float>(ty + 1) * tileWorld + border;

    DtPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;
    const int nverts = static_cast<int>(geo.verts.size() / 3);
    const int ntris = static_cast<int>(geo.tris.size() / 3);
    // 0 means not walkable; the call below raises only the triangles that are flat enough. The
    // others are still rasterised and block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts, geo.tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
      return;
    // The filters work on the solid spans and must run before the compact field is made from them.
    // This one lets agents step onto low edges within the climb; the next two take away ledges and
    // places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    DtPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return;
    // Shrinks the walkable area by the agent radius, so the centre of an agent may follow the mesh
    // edge while its body stays clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return;
    DtPtr<rcHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
    // Overlapping floors are split into separate layers, each a flat grid of heights; the rim is
    // cut off here.
    if (!rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) return;
    // The cache has room for kLayersPerTile layers per tile, so higher counts are cut to that.
    for (int i = 0; i < std::min(lset->nlayers, kLayersPerTile); ++i) {
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      // Tells apart the layers that share the same tile coordinates.
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int size = 0;
      if (dtStatusFailed(
              dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
        continue;
      // On success the flag hands the buffer to the cache, which frees it later; on failure it is
      // still ours to free.
      if (dtStatusFailed(tileCache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    }
  }

  // --- obstacles ---------------------------------------------------------------------------------

  static void ReadPose(ObstacleRec& o, Vector3& p, Quaternion& q, Vector3& s) {
    const Transform& t = *o.obstacle->transform();
    p = t.Position();
    q = t.Rotation();
    // A mirrored scale would otherwise give negative extents.
    s = glm::abs(t.LossyScale());
  }

  void Flush() {
    bool upToDate = false;
    // Each update handles queued requests and rebuilds at most one tile, so it is repeated until
    // nothing is left. The guard bounds the loop should the cache never report that it is up to
    // date.
    for (int guard = 0; guard < 100000 && !upToDate; ++guard) tileCache->update(0, navMesh.get(), &upToDate);
  }

  // Queues the obstacle's shape in the tile cache; the hole appears with the next Flush. The
  // rotation and scale in the record must be fresh, which ApplyObstacles sees to. Returns false
  // when the cache takes no more.
  bool AddObstacle(ObstacleRec& o) {
    const NavMeshObstacle& ob = *o.obstacle;
    const Transform& t = *ob.transform();
    const Vector3 centre = t.TransformPoint(ob.center());
    float pos[3];
    // The tile cache marks only the shape itself, after the mesh was already shrunk by the agent
    // radius at its edges; widening the shape by that radius keeps agents' bodies out of it too.
    const float widen = std::max(settings.radius, 0.f);
    if (ob.shape() == NavMeshObstacleShape::Box) {
      // A unit box at scale 1 with agent radius 0.5 gets half extents (1, 0.5, 1): wider on the
      // ground, unchanged in height.
      const Vector3 half = ob.size() * o.scale * 0.5f + Vector3(widen, 0.f, widen);
      // Only the heading of the forward axis is kept, as the cache turns boxes about Y alone. An
      // unrotated object has forward (0, 0, 1) and yaw 0.
      const Vector3 f = Math::Rotate(o.rotation, Vector3(0, 0, 1));
      const float yaw = std::atan2(f.x, f.z);
      float ext[3];
      ToDt(centre, pos);
      ToDt(half, ext);
      return dtStatusSucceed(tileCache->addBoxObstacle(pos, ext, yaw, &o.dt));
    }
    // A cylinder has one radius, so the larger ground scale is used to cover a stretched object.
    const float radius = ob.radius() * std::max(o.scale.x, o.scale.z) + widen;
    const float height = ob.height() * o.scale.y;
    // The cache expects the centre of the cylinder's base: a centre at y = 1 with height 2 gives a
    // base at y = 0.
    ToDt(centre - Vector3(0, height * 0.5f, 0), pos);
    return dtStatusSucceed(tileCache->addObstacle(pos, radius, height, &o.dt));
  }

  // Applies the obstacle changes gathered since the last call, in batches the tile cache can queue,
  // and rebuilds the touched tiles now.
  void ApplyObstacles() {
    // Without a cache the records stay dirty, and the build that makes one applies them.
    if (!tileCache) return;
    std::vector<dtObstacleRef> removals = std::move(pendingRemovals);
    pendingRemovals.clear();
    // The pointers stay good because no record is added or erased before this method ends.
    std::vector<ObstacleRec*> additions;
    for (ObstacleRec& o : obstacles) {
      // Only an obstacle in the mesh can have moved out of it; the others wait for a change call.
      if (o.dt == 0 && !o.dirty) continue;
      // Working the world pose out through the parents is the cost of a still map of obstacles;
      // a transform whose version has not moved (nor any ancestor's) is where it was.
      const std::uint64_t version = o.obstacle->transform()->PoseVersion();
      if (!o.dirty && version == o.poseVersion) continue;
      o.poseVersion = version;
      Vector3 p, s;
      Quaternion q;
      ReadPose(o, p, q, s);
      // The version can move without changing the world pose; comparing the values avoids carving
      // the same hole again.
      if (o.dt != 0 && (p != o.position || q != o.rotation || s != o.scale)) o.dirty = true;
      if (!o.dirty) continue;
      o.dirty = false;
      o.position = p;
      o.rotation = q;
      o.scale = s;
      // A changed obstacle is removed and added anew, because the cache cannot move one. If
      // carving is off, only the removal remains.
      if (o.dt != 0) removals.push_back(o.dt);
      o.dt = 0;
      if (o.obstacle->carving()) additions.push_back(&o);
    }
    std::size_t r = 0, a = 0;
    while (r < removals.size() || a < additions.size()) {
      // Removals and additions share the budget, removals first. With 60 removals and 10 additions
      // the first round takes 48 removals, the second the other 12 and all 10 additions.
      int budget = kRequestBatch;
      for (; budget > 0 && r < removals.size(); --budget) tileCache->removeObstacle(removals[r++]);
      for (; budget > 0 && a < additions.size(); --budget) {
        ObstacleRec& o = *additions[a++];
        // The record is no longer dirty, so a refused obstacle is not tried again until a change
        // call or a new build.
        if (!AddObstacle(o)) {
          o.dt = 0;
          Log::Warning("[NavMesh] Too many carving obstacles; one is ignored", o.obstacle);
        }
      }
      // Empties the request queue before the next batch is put in.
      Flush();
    }
  }

  ObstacleRec* FindObstacle(const NavMeshObstacle& o) {
    // A pointer into the vector: it must not be kept across a Register or Unregister.
    for (ObstacleRec& r : obstacles)
      if (r.obstacle == &o) return &r;
    return nullptr;
  }

  // --- agents ------------------------------------------------------------------------------------

  DtPtr<dtCrowd> MakeCrowd(int capacity) const {
    DtPtr<dtCrowd> made(dtAllocCrowd());
    // The largest agent radius sets the crowd's grid and its search extents, which is why Params
    // caps the radius at the same value.
    if (!made || !made->init(capacity, kMaxAgentRadius, navMesh.get())) {
      Log::Error("[NavMesh] The agent crowd could not be made");
      return nullptr;
    }
    *made->getEditableFilter(0) = filter;
    return made;
  }

  // Replaces the crowd with one of `capacity` slots holding the same agents in the same state.
  // They are added in their old slot order, because Detour settles ties by slot order (which agent's
  // path is searched or straightened first): the new crowd then moves them as the old one would have.
  bool ResizeCrowd(int capacity) {
    DtPtr<dtCrowd> next = MakeCrowd(capacity);
    // On failure the old crowd and all indices are untouched.
    if (!next) return false;
    // One entry per old slot, null where it was free. Agents in slots 0, 3 and 5 move to 0, 1 and
    // 2 and keep their order.
    std::vector<AgentRec*> bySlot(static_cast<std::size_t>(crowd->getAgentCount()), nullptr);
    for (AgentRec& a : agents)
      if (a.idx >= 0) bySlot[static_cast<std::size_t>(a.idx)] = &a;
    for (AgentRec* a : bySlot) {
      if (a == nullptr) continue;
      // Must be fetched before the index is overwritten on the next line.
      const dtCrowdAgent& from = *crowd->getAgent(a->idx);
      a->idx = next->addAgent(from.npos, &from.params);  // a slot for each: the new crowd holds them all
      if (a->idx < 0) {
        --crowdAgents;
        continue;
      }
      MoveAgentState(from, *next->getEditableAgent(a->idx));
    }
    // The old crowd is freed only now, since the loop reads its agents.
    crowd = std::move(next);
    return true;
  }

  // Halves the crowd (or more) when at most a quarter of it is used. Waits for a frame without a
  // path search in flight, whose progress could not move along.
  void TrimCrowd() {
    if (!crowd) return;
    const int capacity = crowd->getAgentCount();
    // With 1024 slots, 256 agents or fewer trigger a trim. The new size is for twice the agents,
    // so 256 get 512 slots, which leaves room to grow before the next resize.
    if (capacity <= kMinCrowdCapacity || crowdAgents > capacity / 4) return;
    for (const AgentRec& a : agents)
      if (a.idx >= 0 && crowd->getAgent(a.idx)->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) return;
    ResizeCrowd(CapacityFor(crowdAgents * 2));
  }

  void RemoveFromCrowd(AgentRec& a) {
    if (a.idx < 0) return;
    // When the crowd is gone, only the index needs clearing.
    if (crowd) {
      crowd->removeAgent(a.idx);
      --crowdAgents;
    }
    a.idx = -1;
  }

  // Maps the component's settings to crowd parameters, both when an agent is added and when it
  // changes later.
  static dtCrowdAgentParams Params(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::min(a.radius(), kMaxAgentRadius);
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    // Both ranges grow with the agent: a radius of 0.5, if below the cap, looks 6 units around for
    // neighbours and walls and 15 ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.f;
    // Picks filter 0, the one MakeCrowd sets, so that crowd paths and position queries accept the
    // same polygons.
    p.queryFilterType = 0;
    return p;
  }

  // Places the agent at its transform's position, snaps the transform to the mesh and takes up an
  // existing destination again. After a rebuild this is how agents get back on their way.
  void AddToCrowd(AgentRec& a) {
    a.idx = -1;
    if (!crowd) return;
    // Doubling keeps the moves rare: a wave of n agents costs about log2(n) of them.
    if (crowdAgents == crowd->getAgentCount() && !ResizeCrowd(crowdAgents * 2)) {
      Log::Warning("[NavMesh] The crowd could not grow; the agent stays off the navigation mesh", a.agent);
      return;
    }
    float pos[3];
    ToDt(a.agent->transform()->Position(), pos);
    const dtCrowdAgentParams params = Params(*a.agent);
    a.idx = crowd->addAgent(pos, &params);
    // No slot was given, so the count must stay as it is.
    if (a.idx < 0) return;
    ++crowdAgents;
    const dtCrowdAgent* ag = crowd->getAgent(a.idx);
    // An agent too far from the mesh gets a slot but is not walking; its transform is left where
    // it is.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) a.agent->transform()->SetPosition(FromDt(ag->npos));
    a.velocitySet = false;
    // A stopped agent keeps its destination without a request; StopAgent makes one when it
    // resumes.
    if (a.agent->hasDestination_ && !a.agent->isStopped_) RequestTarget(a, a.agent->destination_);
  }

  bool Nearest(const Vector3& p, const float* halfExtents, dtPolyRef& ref, Vector3& out) const {
    if (!query) return false;
    float pos[3], nearest[3];
    ToDt(p, pos);
    ref = 0;
    // Detour reports success with a reference of 0 when the search box holds no polygon, so both
    // are tested. The output point is not written on failure.
    if (dtStatusFailed(query->findNearestPoly(pos, halfExtents, &filter, &ref, nearest)) || ref == 0) return false;
    out = FromDt(nearest);
    return true;
  }

  // Snaps the target to the mesh and asks the crowd for a path. Needs a crowd and an agent with a
  // slot. The stored destination changes only when the request is taken, and then holds the
  // snapped point.
  bool RequestTarget(AgentRec& a, const Vector3& target) {
    dtPolyRef ref;
    Vector3 nearest;
    if (!Nearest(target, crowd->getQueryHalfExtents(), ref, nearest)) return false;
    float pos[3];
    ToDt(nearest, pos);
    if (!crowd->requestMoveTarget(a.idx, ref, pos)) return false;
    a.agent->destination_ = nearest;
    return true;
  }

  dtCrowdAgent* Walking(const NavMeshAgent& a) {
    // Returns the crowd agent only if it is registered, has a slot and stands on the mesh; the
    // public methods use null as the sign for an agent off the mesh. The pointer is good until the
    // crowd is next resized or rebuilt.
    if (a.slot_ < 0 || !crowd) return nullptr;
    const AgentRec& r = agents[static_cast<std::size_t>(a.slot_)];
    if (r.idx < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(r.idx);
    return ag != nullptr && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING ? ag : nullptr;
  }
  const dtCrowdAgent* Walking(const NavMeshAgent& a) const { return const_cast<Impl*>(this)->Walking(a); }

  float Remaining(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return 0;
    const AgentRec& r = agents[static_cast<std::size_t>(a.slot_)];
    // A stopped agent has no path in the crowd, so the stored value is used.
    if (a.isStopped_) return r.stoppedRemaining;
    const dtCrowdAgent* ag = Walking(a);
    if (ag == nullptr) return 0;
    const Vector3 at = FromDt(ag->npos);
    // Until a path is found, the straight line to the destination stands in for its length.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Math::Distance(at, a.destination_);
    // Adds up the legs through the next corners. From (0, 0, 0) through (3, 0, 0) to an end at (3,
    // 0, 4) this gives 3 + 4 = 7.
    float d = 0;
    Vector3 from = at;
    bool ended = false;
    for (int i = 0; i < ag->ncorners; ++i) {
      const Vector3 c = FromDt(&ag->cornerVerts[i * 3]);
      d += Math::Distance(from, c);
      from = c;
      if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) ended = true;
    }
    // The crowd keeps only the next few corners. If the end is not among them, a straight line
    // covers the rest, so a long winding path is reported too short.
    if (!ended) d += Math::Distance(from, FromDt(ag->corridor.getTarget()));
    return d;
  }

  void Step(float dt) {
    for (AgentRec& a : agents) {
      if (a.idx < 0) continue;
      dtCrowdAgent* ag = crowd->getEditableAgent(a.idx);
      if (ag == nullptr || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
      const bool onPath = a.agent->hasDestination_ && !a.agent->isStopped_;
      // Agents without a running path get a velocity each frame, zero unless one was set, so they
      // stand still. An agent on a path must be left out, because a velocity request would replace
      // its target.
      if (!onPath) {
        float v[3] = {0, 0, 0};
        if (a.velocitySet) ToDt(a.velocity, v);
        crowd->requestMoveVelocity(a.idx, v);
      }
    }
    // With time standing still the crowd is not moved, but the loop below still runs.
    if (dt > 0) crowd->update(dt, nullptr);
    for (AgentRec& a : agents) {
      if (a.idx < 0) continue;
      a.velocitySet = false;
      const dtCrowdAgent* ag = crowd->getAgent(a.idx);
      if (ag == nullptr || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
      Transform& t = *a.agent->transform();
      // The crowd's position wins each frame, so a transform moved by other means jumps back;
      // MoveAgent and WarpAgent change both.
      t.SetPosition(FromDt(ag->npos));
      if (!a.agent->updateRotation()) continue;
      const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
      // Below a speed of 0.01 the direction is mostly noise, and a zero vector has none, so the
      // agent keeps its heading.
      if (glm::dot(flat, flat) < 1e-4f) continue;
      const Quaternion goal = Math::LookRotation(flat);
      // Turns by at most angularSpeed times dt: at 120 and a dt of 0.02 that is 2.4 in a frame.
      t.SetRotation(Math::RotateTowards(t.Rotation(), goal, a.agent->angularSpeed() * dt));
    }
  }
};

NavMeshSystem::NavMeshSystem() : impl_(std::make_unique<Impl>()) {}
NavMeshSystem::~NavMeshSystem() = default;

void NavMeshSystem::Update() {
  // Building first lets agents walk on the new mesh in the same frame.
  impl_->EnsureBuilt();
  if (impl_->crowd) impl_->Step(Time::deltaTime());
}

void NavMeshSystem::AfterEndOfFrame() {
  if (impl_->dirty) {
    // A build applies the obstacles itself and sizes the crowd anew, so neither has to follow it.
    impl_->Build();
  } else {
    impl_->ApplyObstacles();
    impl_->TrimCrowd();
  }
}

void NavMeshSystem::BuildNavMesh() {
  impl_->Build();
}
bool NavMeshSystem::HasNavMesh() const {
  // Does not start a pending build, so it stays false after the first surface is enabled until
  // that build has run.
  return impl_->navMesh != nullptr;
}
const void* NavMeshSystem::NativeNavMesh() const {
  // Null without a mesh; the pointer must be fetched again after each build.
  return impl_->navMesh.get();
}

std::size_t NavMeshSystem::AgentCount() const {
  // Counts occupied crowd slots, which can be fewer than the registered agents.
  return static_cast<std::size_t>(impl_->crowdAgents);
}
std::size_t NavMeshSystem::CrowdCapacity() const {
  return impl_->crowd ? static_cast<std::size_t>(impl_->crowd->getAgentCount()) : 0;
}

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  // Cleared first, so a caller that ignores the result does not read an old hit.
  hit = NavMeshHit{};
  impl_->EnsureBuilt();
  // The negated comparison also turns away a NaN distance. Bit 0 stands for the only area given to
  // ground.
  if (!impl_->query || !(maxDistance >= 0) || (areaMask & 1) == 0) return false;
  // Half extents reaching every tile of the mesh from the source, so that no limit stays finite.
  const Vector3 whole = glm::max(glm::abs(source - impl_->bmin), glm::abs(source - impl_->bmax)) + 1.f;
  // An infinite maxDistance is cut down to the size of the mesh, as Detour needs finite extents.
  const Vector3 reach = glm::min(whole, Vector3(maxDistance));
  float ext[3];
  ToDt(reach, ext);
  dtPolyRef ref;
  Vector3 nearest;
  if (!impl_->Nearest(source, ext, ref, nearest)) return false;
  const float d = Math::Distance(source, nearest);
  // The search box reaches further at its corners, up to about 1.73 for a maxDistance of 1, so the
  // real distance is tested as well.
  if (d > maxDistance) return false;
  hit.position = nearest;
  hit.distance = d;
  hit.mask = 1;
  hit.hit = true;
  return true;
}

void NavMeshSystem::SurfacesChanged() {
  // Only marks the mesh, so many changes in a frame cost one build.
  impl_->dirty = true;
}

void NavMeshSystem::Register(NavMeshAgent& a) {
  if (a.slot_ >= 0) return;
  auto& list = impl_->agents;
  Impl::AgentRec& r = list.emplace_back();
  r.ref = Ref<NavMeshAgent>(&a);
  r.agent = &a;
  a.slot_ = static_cast<int>(list.size()) - 1;
  // With a build pending, the agent waits for it: Build adds each registered agent.
  if (!impl_->dirty) impl_->AddToCrowd(r);
}

void NavMeshSystem::Unregister(NavMeshAgent& a) {
  if (a.slot_ < 0) return;
  auto& list = impl_->agents;
  const auto slot = static_cast<std::size_t>(a.slot_);
  // The crowd slot must be given back while the record still holds its index.
  impl_->RemoveFromCrowd(list[slot]);
  if (slot + 1 != list.size()) {
    // Taking out slot 1 of 4 moves the record in slot 3 to slot 1, and its agent has to learn the
    // new number. Its crowd index moves along unchanged.
    list[slot] = std::move(list.back());
    list[slot].agent->slot_ = static_cast<int>(slot);
  }
  list.pop_back();
  a.slot_ = -1;
}

void NavMeshSystem::AgentChanged(NavMeshAgent& a) {
  // Nothing is lost without a crowd slot, since AddToCrowd reads the settings afresh.
  if (a.slot_ < 0 || !impl_->crowd) return;
  const Impl::AgentRec& r = impl_->agents[static_cast<std::size_t>(a.slot_)];
  if (r.idx < 0) return;
  const dtCrowdAgentParams params = Impl::Params(a);
  impl_->crowd->updateAgentParameters(r.idx, &params);
}

Vector3 NavMeshSystem::AgentVelocity(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->Walking(a);
  return ag != nullptr ? FromDt(ag->vel) : Vector3(0.f);
}

void NavMeshSystem::SetAgentVelocity(NavMeshAgent& a, const Vector3& v) {
  dtCrowdAgent* ag = impl_->Walking(a);
  if (ag == nullptr) return;
  Impl::AgentRec& r = impl_->agents[static_cast<std::size_t>(a.slot_)];
  // Kept for the next Step, which would otherwise ask for zero velocity. The crowd agent's own
  // values are set too, so the speed counts at once instead of being reached by acceleration.
  r.velocitySet = true;
  r.velocity = v;
  ToDt(v, ag->vel);
  ToDt(v, ag->nvel);
  ToDt(v, ag->dvel);
}

void NavMeshSystem::MoveAgent(NavMeshAgent& a, const Vector3& offset) {
  impl_->EnsureBuilt();
  dtCrowdAgent* ag = impl_->Walking(a);
  if (ag == nullptr) return;
  float target[3];
  ToDt(FromDt(ag->npos) + offset, target);
  // Slides along the mesh towards the target and stops at its edges, so the agent may cover less
  // than the offset. The position and the transform are then taken from the corridor to keep all
  // three alike.
  ag->corridor.movePosition(target, impl_->query.get(), &impl_->filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
  a.transform()->SetPosition(FromDt(ag->npos));
}

bool NavMeshSystem::WarpAgent(NavMeshAgent& a, const Vector3& position) {
  impl_->EnsureBuilt();
  if (a.slot_ < 0 || !impl_->crowd) return false;
  Impl::AgentRec& r = impl_->agents[static_cast<std::size_t>(a.slot_)];
  dtPolyRef ref;
  Vector3 nearest;
  // Tested before anything changes, so a failed warp leaves the agent where it was, with its
  // destination.
  if (!impl_->Nearest(position, impl_->crowd->getQueryHalfExtents(), ref, nearest)) return false;
  impl_->RemoveFromCrowd(r);
  // Must come before AddToCrowd, which would otherwise request the old destination again.
  a.hasDestination_ = false;
  // AddToCrowd reads its start point from the transform, so this has to be set first.
  a.transform()->SetPosition(nearest);
  impl_->AddToCrowd(r);
  return r.idx >= 0;
}

bool NavMeshSystem::SetAgentDestination(NavMeshAgent& a, const Vector3& target) {
  impl_->EnsureBuilt();
  if (impl_->Walking(a) == nullptr) return false;
  Impl::AgentRec& r = impl_->agents[static_cast<std::size_t>(a.slot_)];
  // A stopped agent only remembers the snapped target. The path is asked for on resuming, so the
  // straight distance stands in for its length until then.
  if (a.isStopped_) {
    dtPolyRef ref;
    Vector3 nearest;
    if (!impl_->Nearest(target, impl_->crowd->getQueryHalfExtents(), ref, nearest)) return false;
    a.destination_ = nearest;
    a.hasDestination_ = true;
    r.stoppedRemaining = Math::Distance(a.transform()->Position(), nearest);
    return true;
  }
  // If no mesh is near the target or the crowd refuses, the previous destination stays in force.
  if (!impl_->RequestTarget(r, target)) return false;
  a.hasDestination_ = true;
  return true;
}

void NavMeshSystem::StopAgent(NavMeshAgent& a, bool stopped) {
  dtCrowdAgent* ag = impl_->Walking(a);
  if (ag == nullptr) return;
  Impl::AgentRec& r = impl_->agents[static_cast<std::size_t>(a.slot_)];
  if (stopped) {
    // Has to be read before the path is dropped. Remaining measures the live path only while
    // isStopped_ is still false, so that flag must be set after this call.
    r.stoppedRemaining = impl_->Remaining(a);
    impl_->crowd->resetMoveTarget(r.idx);
    // Without this the agent would slow down over several frames instead of standing at once.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
  } else if (a.hasDestination_) {
    // The path was dropped on stopping, so resuming searches for a new one from where the agent is
    // now.
    impl_->RequestTarget(r, a.destination_);
  }
}

void NavMeshSystem::ResetAgentPath(NavMeshAgent& a) {
  // Done even off the mesh, so that a later AddToCrowd does not bring the destination back.
  a.hasDestination_ = false;
  if (impl_->Walking(a) == nullptr) return;
  impl_->crowd->resetMoveTarget(impl_->agents[static_cast<std::size_t>(a.slot_)].idx);
}

bool NavMeshSystem::AgentHasPath(const NavMeshAgent& a) const {
  if (!a.hasDestination_) return false;
  // The crowd's path is gone while stopped, but the destination is kept and will be resumed, so it
  // counts as a path.
  if (a.isStopped_) return true;
  const dtCrowdAgent* ag = impl_->Walking(a);
  return ag != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshSystem::AgentPathPending(const NavMeshAgent& a) const {
  if (!a.hasDestination_ || a.isStopped_) return false;
  const dtCrowdAgent* ag = impl_->Walking(a);
  // Relies on Detour listing requesting, waiting for queue and waiting for path next to each
  // other. A failed search lies outside the range, so it is neither pending nor a path.
  return ag != nullptr && ag->targetState >= DT_CROWDAGENT_TARGET_REQUESTING &&
         ag->targetState <= DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshSystem::AgentRemainingDistance(const NavMeshAgent& a) const {
  return impl_->Remaining(a);
}

bool NavMeshSystem::AgentOnNavMesh(const NavMeshAgent& a) const {
  return impl_->Walking(a) != nullptr;
}

void NavMeshSystem::Register(NavMeshObstacle& o) {
  // A second registration is ignored; two records would carve the same hole twice.
  if (impl_->FindObstacle(o) != nullptr) return;
  Impl::ObstacleRec r;
  r.ref = Ref<NavMeshObstacle>(&o);
  r.obstacle = &o;
  // The new record is dirty, so the next ApplyObstacles carves it if carving is on.
  impl_->obstacles.push_back(r);
  o.registered_ = true;
}

void NavMeshSystem::Unregister(NavMeshObstacle& o) {
  o.registered_ = false;
  auto& list = impl_->obstacles;
  auto it = std::find_if(list.begin(), list.end(), [&](const Impl::ObstacleRec& r) { return r.obstacle == &o; });
  if (it == list.end()) return;
  // The record goes at once, as the obstacle may be about to die; the hole is closed by the next
  // ApplyObstacles through its reference alone.
  if (it->dt != 0) impl_->pendingRemovals.push_back(it->dt);
  list.erase(it);
}

void NavMeshSystem::ObstacleChanged(NavMeshObstacle& o) {
  // Also wakes a record that is not in the mesh, such as one whose carving was just switched on.
  // An unregistered obstacle is ignored.
  if (Impl::ObstacleRec* r = impl_->FindObstacle(o)) r->dirty = true;
}

}  // namespace dreeve
