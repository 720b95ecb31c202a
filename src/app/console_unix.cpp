/*
 * Does nothing: here a process inherits its starter's standard channels.
 */
#include "console.h"

void attachParentConsole() {}
