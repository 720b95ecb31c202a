#pragma once

#include <QPixmap>
#include <QString>

// Scaling by the screens' device pixel ratio and @2x pictures. To be called before the application object
// exists; Qt 6 always does both, so there it does nothing.
void enableHighDpi();

// A picture of the resources in the form the screens ask for: "name@2x.png" beside "name.png" when the
// device pixel ratio is above 1 and that form exists, otherwise the plain one.
QPixmap horolanPicture(const QString &path);
