#include "editor/CKelmTextView.h"
