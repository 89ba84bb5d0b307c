#include "server/ServerModule.h"

TServerModule* ServerModule = nullptr;
