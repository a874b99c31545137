#include "../editor/CKelmTextView.h"
