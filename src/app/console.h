#pragma once

// Windows: the program is a window program, which has no console of its own. A start with arguments (a
// command, --status, --help) from a console writes its answer there: it attaches to the console of the
// process that started it, for each standard channel that is not redirected already. Nothing elsewhere.
void attachParentConsole();
