/*
 * Registers the accessible-interface factories with Qt and starts the focus and window watchers,
 * once per process.
 */
#include "accessibility.h"

#include "announcement.h"
#include "comboboxaccessible.h"
#include "focusmark.h"
#include "identityhold.h"
#include "passwordguard.h"
#include "quietfocus.h"
#include "stripaccessible.h"

#include <QAccessible>

void installAccessibility()
{
    // Without this flag a second call would connect the focus handler and install the event
    // filters again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Factories installed later are asked first.
    QAccessible::installFactory(announcementAccessible);
    QAccessible::installFactory(comboBoxAccessible);
    QAccessible::installFactory(timelineAccessible);
    guardPasswordFields();
    installQuietFocus();
    installFocusMark();
    holdIdentitiesOfEndedWindows();
}
