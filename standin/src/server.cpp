#include "standin/server.h"
