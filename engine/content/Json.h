#pragma once

// The whole JSON library, for the sources that read or build documents; headers that only pass
// documents along take the declaration from "engine/content/ReadContext.h".
#include <nlohmann/json.hpp>

#include "engine/content/ReadContext.h"
