// Everything reactive in one include: subscriptions, events, values and operators.
#pragma once

#include "engine/reactive/event.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/observable_value.h"
#include "engine/reactive/operators.h"
#include "engine/reactive/subscription.h"
#include "engine/reactive/subscription_bag.h"
