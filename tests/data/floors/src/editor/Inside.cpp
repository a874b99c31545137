/*
 * Names one internal header in both include forms beside an empty struct.
 */
#include "model/CKelmTextDoc.h"
#include "model/internal/ProjectAccess.h"
#include <model/internal/ProjectAccess.h>

struct ProjectAccess {
};
