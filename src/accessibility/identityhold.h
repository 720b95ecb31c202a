#pragma once

// Qt gives the next accessible object it makes the identity freed last. A screen reader still holds what
// it learnt of the object that had it (role, interfaces) and reads the new one with them: after the
// sign-in, Orca read the date field as the closed dialog ("Date dialog") and nothing of its parts.

// Holds a new identity that no object has had and lets go of the one held before: the next object made
// gets an identity never used.
void holdFreshIdentity();
// Does so whenever a window ends (a dialog, a message box, a menu), which takes all its objects with it.
void holdIdentitiesOfEndedWindows();
