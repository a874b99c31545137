#include "model/internal/ProjectAccess.h"
