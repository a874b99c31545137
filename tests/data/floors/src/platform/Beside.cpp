#include "platform/CFile.h"
#  include "protocols/modbus/ProtocolExports.h"
