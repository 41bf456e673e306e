// hooks.cpp - the hooks a harness fills; all empty in the program.
#include "platform/hooks.h"

PlatformHooks platform_hooks;
