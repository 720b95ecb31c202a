#pragma once

// What the program adds to Qt's accessibility for every window: password fields that tell assistive
// technology nothing of what is typed, combo boxes whose value a screen reader speaks, the notifications
// announcements appear in, the timeline's strips as the items of a list, a visible focus where the style
// shows none, no focus detour heard while a control is locked, and no identity on the bus that an ended
// window's objects had. Called once after the application
// object exists, before the first window; a second call does nothing.
void installAccessibility();
