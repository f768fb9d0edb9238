// The overhead UI on the real platform: one whole frame (`Engine::Tick` at 60 Hz) of 200
// characters whose health bars are shown and billboarded to the main camera, which a virtual
// camera moves each frame after a walking target, with 50 hints flying over them, against the
// same frame without the UI (the characters, the camera rig and the walk alone). The hurt
// characters take a hit in turn, one a frame: each hit floats its hint (living 50 frames, so 50
// fly at once and the pools are reused) and slides its bar's trailing layer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/game_ui/CharacterHintsDisplayer.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/HealthUI.h"
#include "game/game_ui/RotateToCameraBillboarded.h"
#include "game/player/CommonHealthBehaviour.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 200;
constexpr int kHintsFlying = 50;
constexpr float kFrame = 1.f / 60.f;

struct Crowd {
  explicit Crowd(bool withUI) {
    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    walker = GameObject::Create("Walker");
    GameObject* rig = GameObject::Create("GameplayCamera");
    rig->transform()->SetRotation(Math::Euler(50, 0, 0));
    auto* camera = rig->AddComponent<VirtualCamera>();
    camera->followOffset = Vector3(0, 12, -9);
    camera->SetFollow(walker->transform());

    for (int i = 0; i < kCharacters; ++i) {
      GameObject* body = GameObject::Create("Enemy_" + std::to_string(i));
      body->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 2.f, 0, static_cast<float>(i / 20) * 2.f));
      models.push_back(std::make_shared<Player::CommonHealthBehaviour>(100));
      models.back()->ReinitHp();
      if (!withUI) continue;
      GameObject* ui = GameObject::Create("CharacterUI", body->transform());
      ui->transform()->SetLocalPosition(Vector3(0, 2.4f, 0));
      ui->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
      ui->AddComponent<GameUI::RotateToCameraBillboarded>();
      auto* characterUI = ui->AddComponent<GameUI::CharacterUI>();
      GameObject* bar = GameObject::Create("Bar", ui->transform());
      auto* health = bar->AddComponent<GameUI::HealthUI>();
      health->healthChangeDuration = 0.3f;
      health->damageViewImage = GameObject::Create("Damage", bar->transform())->AddComponent<Image>();
      health->healthUiImage = GameObject::Create("Health", bar->transform())->AddComponent<Image>();
      health->root = bar;
      GameObject* hintsObject = GameObject::Create("Hints", ui->transform());
      GameObject* hintTemplate = GameObject::Create("HintTemplate", hintsObject->transform());
      hintTemplate->AddComponent<Text>();
      hintTemplate->SetActive(false);
      auto* hints = hintsObject->AddComponent<GameUI::CharacterHintsDisplayer>();
      hints->hintTemplate = hintTemplate->GetComponent<Text>();
      hints->lifeTime = (static_cast<float>(kHintsFlying) + 0.5f) * kFrame;
      hints->isHideHeal = true;
      characterUI->healthUI = health;
      characterUI->hintsDisplayer = hints;
      health->SetHealthBehaviour(models.back());
      hints->Init(models.back());
      displayers.push_back(hints);
      bars.push_back(health);
    }
  }
  ~Crowd() { engine.reset(); }

  /// One frame: the walker steps and one character takes a hit of 1 (healed back first, without
  /// a hint, when it runs low), which floats one hint and slides its bar's trailing layer.
  void Frame() {
    walker->transform()->SetPosition(walker->transform()->Position() + Vector3(0.01f, 0, 0.01f));
    auto& model = models[static_cast<std::size_t>(next++ % kCharacters)];
    if (model->CurrentHp() <= 20) model->Heal(70);  // back to 90 at most: the bar stays shown
    model->Damage(1);
    engine->Tick(kFrame);
  }

  int Flying() const {
    int flying = 0;
    for (const auto* d : displayers) flying += d->HintsInFlight();
    return flying;
  }
  int BarsShown() const {
    int shown = 0;
    for (const auto* b : bars) shown += b->root->activeSelf() ? 1 : 0;
    return shown;
  }

  std::unique_ptr<Engine> engine;
  GameObject* walker = nullptr;
  std::vector<std::shared_ptr<Player::CommonHealthBehaviour>> models;
  std::vector<GameUI::CharacterHintsDisplayer*> displayers;
  std::vector<GameUI::HealthUI*> bars;
  int next = 0;
};

void RunFrames(benchmark::State& state, bool withUI) {
  Crowd crowd(withUI);
  // Warm up: every character hurt once, the hint pools grown to their steady size.
  for (auto& model : crowd.models) model->Damage(10);
  for (int i = 0; i < 3 * kCharacters; ++i) crowd.engine->Tick(kFrame);  // those hints have landed
  for (int i = 0; i < 3 * kHintsFlying; ++i) crowd.Frame();
  double seconds = 0;
  long frames = 0, flying = 0, shown = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    crowd.Frame();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++frames;
    flying += crowd.Flying();
    shown += crowd.BarsShown();
  }
  if (withUI && shown / frames != kCharacters) state.SkipWithError("not every bar is shown");
  if (withUI && (flying / frames < kHintsFlying - 2 || flying / frames > kHintsFlying + 1))
    state.SkipWithError(("not 50 hints in flight: " + std::to_string(flying / frames)).c_str());
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["hints_in_flight"] = static_cast<double>(flying) / static_cast<double>(frames);
  state.counters["bars_shown"] = static_cast<double>(shown) / static_cast<double>(frames);
}

void BM_FrameOf200BarsAnd50Hints(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_FrameOf200BarsAnd50Hints)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameOf200CharactersWithoutUI(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_FrameOf200CharactersWithoutUI)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
