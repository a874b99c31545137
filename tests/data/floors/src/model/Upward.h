#pragma once
#include "model/Below.h"
#include "res/StringTable.h"
#include "widgets/CTemplateDialog.h"
