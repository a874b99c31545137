#include "model/CKelmTextDoc.h"
#include "model/internal/ProjectAccess.h"
