#pragma once
// The battle's header for the code outside the battle's folders (the entry, the tools, the benches); the
// battle itself lives in rules/.
#include "world/system/game/rules/Battle.h"
