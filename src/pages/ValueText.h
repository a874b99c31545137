#pragma once
// The value texts moved to the core; this header stays for the includers that still name it.
#include "model/ValueText.h"
