#include "horolan.h"
