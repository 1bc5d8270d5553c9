#pragma once
#include "engine/core/runtime_only.hpp"
