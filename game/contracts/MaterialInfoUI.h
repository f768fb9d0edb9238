#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace GameUI {

/// One slot of a material display on a canvas: an icon and an amount text. The views that own
/// slots (the production container's display, the UI's price panels) set both parts themselves.
/// Either part may be missing (null), and is then left alone.
class MaterialInfoUI : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::Text> amount;
  dreeve::Ref<dreeve::Image> icon;
};

}  // namespace GameUI
