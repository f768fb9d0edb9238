#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace dreeve::test {

/// A component that writes every hook it receives, with its label, into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string label = "R")
      : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onUpdate;
  std::function<void()> onAwake;
  std::function<void()> onDestroy;
  bool recordFixed = false;  ///< FixedUpdate is noisy with uneven steps; off unless a test asks

 protected:
  void Awake() override {
    Write("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override {
    Write("Update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override {
    if (recordFixed) Write("FixedUpdate");
  }
  void LateUpdate() override { Write("LateUpdate"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override {
    Write("OnDestroy");
    if (onDestroy) onDestroy();
  }

 private:
  void Write(const char* hook) { journal_->push_back(label_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace dreeve::test
