// The animator controller reader: the input is a controller asset, loaded and then played by an
// animator for a few frames with each of its parameters changed, so that states, transitions,
// clip events and curves all run on what was read.

#include <cstddef>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::Alone();
  content.Write("fuzzed/Asset.json", data, size);
  dreeve::Engine engine;
  dreeve::ContentCatalog& catalog = content.Open(engine);
  dreeve::AnimatorController* controller = nullptr;
  try {
    controller = catalog.LoadAsset<dreeve::AnimatorController>("FuzzedAsset");
  } catch (const dreeve::ContentError&) {
    return 0;
  }
  {
    dreeve::GameObject* object = dreeve::GameObject::Create("Animated");
    dreeve::GameObject::Create("Bone", object->transform());
    auto* animator = object->AddComponent<dreeve::Animator>();
    animator->controller = dreeve::Ref<dreeve::AnimatorController>(controller);
    for (int frame = 0; frame < 4; ++frame) {
      for (const dreeve::AnimatorParameter& parameter : controller->Parameters()) {
        switch (parameter.type) {
          case dreeve::AnimatorParameterType::Float:
            animator->SetFloat(parameter.name, static_cast<float>(frame) - 1.5f);
            break;
          case dreeve::AnimatorParameterType::Int:
            animator->SetInteger(parameter.name, frame - 1);
            break;
          case dreeve::AnimatorParameterType::Bool:
            animator->SetBool(parameter.name, frame % 2 == 0);
            break;
          case dreeve::AnimatorParameterType::Trigger:
            animator->SetTrigger(parameter.name);
            break;
        }
      }
      animator->Evaluate(0.25f);
    }
    dreeve::DestroyImmediate(object);
  }
  catalog.Release(controller);
  return 0;
}
