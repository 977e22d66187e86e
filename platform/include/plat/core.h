#pragma once
// The platform kernel in one include: math, objects and components, transform, scenes, routines,
// events, time, application and the engine.
#include "plat/application.h"
#include "plat/engine.h"
#include "plat/event.h"
#include "plat/log.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/scene.h"
#include "plat/time.h"
#include "plat/transform.h"
