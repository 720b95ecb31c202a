// The embedded translation catalogues, loaded the way start-up loads them: the German one holds exactly
// the agreed entries, the English one none, and lookups match context and source exactly. One table names
// every text of the catalogue source with its German text, so a text added without one shows up here.

#include <startup.h>

#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <vector>

namespace {

struct Text
{
    const char *context;
    const char *source;
    const char *german; // empty: no German entry, the text shows in English
};

// Every message of the German catalogue source, each with its German text.
const std::vector<Text> &texts()
{
    static const std::vector<Text> all{
        {"AboutMeDialog", "About me", "Über mich"},
        {"AboutMeDialog", "User-ID:", "Benutzer-ID:"},
        {"AboutMeDialog", "E-Mail:", "E-Mail:"},
        {"AboutMeDialog", "Long username:", "Langer Benutzername:"},
        {"AboutMeDialog", "Text:", "Text:"},
        {"AboutMeDialog", "Username:", "Benutzername:"},
        {"AuthenticationDialog", "Authentication", "Authentifizierung"},
        {"AuthenticationDialog", "Password:", "Passwort:"},
        {"AuthenticationDialog", "Username:", "Benutzername:"},
        {"BookingDialog", "Booking", "Buchung"},
        {"DayEditGate", "A dialog is open in the window.", "Im Fenster ist ein Dialog geöffnet."},
        {"EntryChange",
         "The booking was changed after the dialog opened. Your values were not saved; the day shows it as it is now.",
         "Die Buchung wurde geändert, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag "
         "zeigt sie so, wie sie jetzt ist."},
        {"EntryChange",
         "The booking was deleted after the dialog opened. Your values were not saved; the day shows it as it is now.",
         "Die Buchung wurde gelöscht, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag "
         "zeigt sich so, wie er jetzt ist."},
        {"EntryChange",
         "The time assignment was changed after the dialog opened. Your values were not saved; the day shows it as it "
         "is now.",
         "Die Kontierung wurde geändert, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der "
         "Tag zeigt sie so, wie sie jetzt ist."},
        {"EntryChange",
         "The time assignment was deleted after the dialog opened. Your values were not saved; the day shows it as it "
         "is now.",
         "Die Kontierung wurde gelöscht, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der "
         "Tag zeigt sich so, wie er jetzt ist."},
        {"BookingDialog", "Time:", "Zeit:"},
        {"BookingDialog", "Timespan:", "Zeitspanne:"},
        {"BookingDialog", "Type:", "Typ:"},
        {"BookingDialog", "Text:", "Text:"},
        {"BookingStrip", "START", "KOMMEN"},
        {"BookingStrip", "END", "GEHEN"},
        {"BookingStrip", "UNKNOWN", "UNBEKANNT"},
        {"BookingsModel", "ID", "ID"},
        {"BookingsModel", "Time", "Zeit"},
        {"BookingsModel", "Timespan", "Zeitspanne"},
        {"BookingsModel", "Type", "Typ"},
        {"BookingsModel", "Text", "Text"},
        {"Languages", "English", "Englisch"},
        {"Languages", "German", "Deutsch"},
        {"Commands", "Not signed in.", "Nicht angemeldet."},
        {"Commands", "Unreadable command.", "Unlesbarer Befehl."},
        {"Commands", "not running", "läuft nicht"},
        {"Commands", "Could not start Horolan.", "Horolan konnte nicht gestartet werden."},
        {"Commands", "Horolan did not start.", "Horolan ist nicht gestartet."},
        {"Commands", "No answer from the running Horolan.", "Keine Antwort vom laufenden Horolan."},
        {"Commands", "Time recording for evoApps. A second start hands its command to the running program.",
         "Zeiterfassung für evoApps. Ein zweiter Start übergibt seinen Befehl dem laufenden Programm."},
        {"Commands", "Show this help and exit.", "Diese Hilfe zeigen und beenden."},
        {"Commands", "Show the version and exit.", "Die Version zeigen und beenden."},
        {"Commands", "Clock in (switch while clocked in), to PROJECT when given.",
         "Kommen (wechseln, wenn schon gekommen), auf PROJEKT, wenn angegeben."},
        {"Commands", "Switch to PROJECT (clock in to it while clocked out).",
         "Auf PROJEKT wechseln (kommen, wenn noch nicht gekommen)."},
        {"Commands", "PROJECT", "PROJEKT"},
        {"Commands", "Clock out.", "Gehen."},
        {"Commands", "Bring the window forward.", "Das Fenster nach vorne holen."},
        {"Commands", "Print today's state in one line.", "Den heutigen Stand in einer Zeile ausgeben."},
        {"Commands", "With --status: print it as JSON.", "Mit --status: als JSON ausgeben."},
        {"Commands", "Start in the tray (where there is none: minimized).",
         "Im Infobereich starten (wo es keinen gibt: minimiert)."},
        {"Commands", "With --start: a project's name or number, or the start of it.",
         "Mit --start: Name oder Nummer eines Projekts oder deren Anfang."},
        {"Commands", "[PROJECT]", "[PROJEKT]"},
        {"Commands", "Give only one of --start, --switch, --end, --show and --status.",
         "Nur eine von --start, --switch, --end, --show und --status angeben."},
        {"Commands", "--start takes at most one project.", "--start nimmt höchstens ein Projekt."},
        {"Commands", "The project is empty.", "Das Projekt ist leer."},
        {"Commands", "Unexpected argument \"%1\".", "Unerwartetes Argument „%1“."},
        {"Commands", "--json goes with --status only.", "--json gibt es nur mit --status."},
        {"Commands", "--minimized goes without any other option.", "--minimized gibt es nur ohne weitere Optionen."},
        {"Commands", "The project \"%1\" is ambiguous: %2.", "Das Projekt „%1“ ist mehrdeutig: %2."},
        {"Commands", "Unknown project \"%1\": the project list is empty.",
         "Unbekanntes Projekt „%1“: die Projektliste ist leer."},
        {"Commands", "Unknown project \"%1\". Projects: %2.", "Unbekanntes Projekt „%1“. Projekte: %2."},
        {"Commands", "Not signed in", "Nicht angemeldet"},
        {"Commands", "Illegal day: %1", "Ungültiger Tag: %1"},
        {"Commands", "Clocked in since %1 on %2 — today %3", "Eingestempelt seit %1 auf %2 — heute %3"},
        {"Commands", "Clocked out — today %1", "Ausgestempelt — heute %1"},
        {"Commands", "Offline: %1", "Offline: %1"},
        {"Commands", "Illegal day", "Ungültiger Tag"},
        {"Commands", "horolan: %1 Running without a single instance: commands cannot reach this window.",
         "horolan: %1 Läuft ohne einzelne Instanz: Befehle erreichen dieses Fenster nicht."},
        {"Commands", "No safe place to reach Horolan: %1", "Kein sicherer Ort, um Horolan zu erreichen: %1"},
        {"Commands", "%1 cannot be listened on.", "Auf %1 kann nicht gelauscht werden."},
        {"Commands", "%1 cannot be read: %2.", "%1 kann nicht gelesen werden: %2."},
        {"Commands", "%1 is a symbolic link.", "%1 ist ein symbolischer Link."},
        {"Commands", "%1 is not a folder.", "%1 ist kein Ordner."},
        {"Commands", "%1 belongs to another user.", "%1 gehört einem anderen Benutzer."},
        {"Commands", "%1 is open to other users (mode %2, not 700).",
         "%1 ist für andere Benutzer offen (Modus %2, nicht 700)."},
        {"Commands", "%1 cannot be made: %2.", "%1 kann nicht angelegt werden: %2."},
        {"Commands", "End refused", "Gehen abgelehnt"},
        {"Commands", "Switch refused", "Wechseln abgelehnt"},
        {"Commands", "Start refused", "Kommen abgelehnt"},
        {"main", "Try \"horolan --help\".", "Siehe „horolan --help“."},
        {"main", "Work offline", "Offline arbeiten"},
        {"LanguageSelectionDialog", "Language selection", "Sprachauswahl"},
        {"LanguageSelectionDialog", "Language:", "Sprache:"},
        {"LanguageSelectionDialog", "Please select a language:", "Bitte wählen Sie eine Sprache:"},
        {"MainWindow", "Start", "Kommen"},
        {"MainWindow", "End", "Gehen"},
        {"MainWindow", "Optimized view", "Optimierte Anzeige"},
        {"MainWindow", "Advanced view", "Erweiterte Anzeige"},
        {"MainWindow", "Bookings", "Buchungen"},
        {"MainWindow", "Time assignments", "Kontierungen"},
        {"MainWindow", "&File", "&Datei"},
        {"MainWindow", "&View", "&Ansicht"},
        {"MainWindow", "&Tools", "&Werkzeuge"},
        {"MainWindow", "&About", "&Über"},
        {"MainWindow", "&Quit", "&Beenden"},
        {"MainWindow", "&Today", "&Heute"},
        {"MainWindow", "&Refresh", "&Aktualisieren"},
        {"MainWindow", "About &Me", "Über &mich"},
        {"MainWindow", "&Settings", "&Einstellungen"},
        {"MainWindow", "About &horolan", "Über &horolan"},
        {"MainWindow", "About &Qt", "Über &Qt"},
        {"MainWindow", "Missing booking!", "Kontierung fehlend!"},
        {"MainWindow", "%0: %1", "%0: %1"},
        {"MainWindow", "Break", "Pause"},
        {"MainWindow", "%0h", "%0h"},
        {"MainWindow", "Assigned time", "Kontierte Zeit"},
        {"MainWindow", "Horolan - %0 (%1)", "Horolan - %0 (%1)"},
        {"MainWindow", "Subproject", "Subprojekt"},
        {"MainWindow", "Workpackage", "Arbeitspaket"},
        {"MainWindow", "Text", "Text"},
        {"MainWindow", "???", "???"},
        {"MainWindow", "Unknown error occured!", "Unbekannter Fehler aufgetreten!"},
        {"MainWindow", "Could not load bookings!", "Konnte Buchungen nicht laden!"},
        {"MainWindow", "Could not load time assignments!", "Konnte Kontierungen nicht laden!"},
        {"MainWindow", "Switch", "Wechseln"},
        {"MainWindow", "Illegal state!", "Ungültiger Zustand!"},
        {"MainWindow", "Your bookings and time assignments for this day are in an illegal state!",
         "Ihre Buchungen und Kontierungen für diesen Tag sind in einem ungültigen Zustand!"},
        {"MainWindow", "Could not create booking!", "Konnte Buchung nicht erstellen!"},
        {"MainWindow", "Could not edit time assignment!", "Konnte Kontierung nicht bearbeiten!"},
        {"MainWindow", "Could not create time assignment!", "Konnte Kontierung nicht erstellen!"},
        {"MainWindow", "Create booking", "Buchung erstellen"},
        {"MainWindow", "Edit booking", "Buchung bearbeiten"},
        {"MainWindow", "Delete booking", "Buchung löschen"},
        {"MainWindow", "Create time assignment", "Kontierung erstellen"},
        {"MainWindow", "Edit time assignment", "Kontierung bearbeiten"},
        {"MainWindow", "Delete time assignment", "Kontierung löschen"},
        {"MainWindow", "Could not edit booking!", "Konnte Buchung nicht bearbeiten!"},
        {"MainWindow", "Could not delete booking!", "Konnte Buchung nicht löschen!"},
        {"MainWindow", "Could not delete time assignment!", "Konnte Kontierung nicht löschen!"},
        {"MainWindow", "Balance", "Saldo"},
        {"MainWindow", "Holidays", "Urlaubstage"},
        {"MainWindow", "Could not open default PDF viewer!", "Konnte den PDF-Anzeiger nicht öffnen!"},
        {"SettingsDialog", "Settings", "Einstellungen"},
        {"SettingsDialog", "Restart required!", "Neustart erforderlich!"},
        {"SettingsDialog", "To apply the new language a restart is required!",
         "Um die neue Sprache anzuwenden, ist ein Neustart erforderlich!"},
        {"TimeAssignmentDialog", "Time assignment", "Kontierung"},
        {"TimeAssignmentDialog", "Time:", "Zeit:"},
        {"TimeAssignmentDialog", "Timespan:", "Zeitspanne:"},
        {"TimeAssignmentDialog", "Project:", "Projekt:"},
        {"TimeAssignmentDialog", "Subproject:", "Subprojekt:"},
        {"TimeAssignmentDialog", "Workpackage:", "Arbeitspaket:"},
        {"TimeAssignmentDialog", "Text:", "Text:"},
        {"TimeAssignmentStrip", "Open", "Offen"},
        {"TimeAssignmentsModel", "ID", "ID"},
        {"TimeAssignmentsModel", "Time", "Zeit"},
        {"TimeAssignmentsModel", "Timespan", "Zeitspanne"},
        {"TimeAssignmentsModel", "Project", "Projekt"},
        {"TimeAssignmentsModel", "Subproject", "Subprojekt"},
        {"TimeAssignmentsModel", "Workpackage", "Arbeitspaket"},
        {"TimeAssignmentsModel", "Text", "Text"},
        {"UpdateDialog", "New update available!", "Neues Update verfügbar!"},
        {"UpdateDialog", "There is a new release available to download!",
         "Es ist ein neues Update verfügbar zum Download!"},
        {"UpdateDialog", "Dont show today anymore", "Heute nicht mehr anzeigen"},
        {"UpdateDialog", "Could not open default webbrowser!", "Konnte den Standard-Browser nicht öffnen!"},
        {"main", "Authenticating...", "Authentifiziere..."},
        {"main", "Base url", "Basis URL"},
        {"main", "Could not access Horolan!", "Konnte Horolan nicht erreichen!"},
        {"main", "Could not authenticate with Horolan!", "Konnte nicht mit Horolan authentifizieren!"},
        {"main", "Could not get user information!", "Konnte Benutzer Information nicht holen!"},
        {"main", "Getting user information...", "Hole Benutzer Information..."},
        {"main", "Invalid language selection!", "Ungültige Sprachauswahl!"},
        {"main", "Loading login page...", "Lade Login-Seite..."},
        {"main", "Loading settings...", "Lade Einstellungen..."},
        {"main", "Please enter the base url to the Horolan:", "Bitte geben Sie die Basis URL zur Horolan ein:"},
        {"main", "You did not select a valid language!", "Sie haben keine gültige Sprachauswahl getroffen!"},
        // No German entry, so English in both languages: the server client's messages, the settings labels,
        // the report's entries named in German, and the day check's details.
        {"Horolan", "Parsing JSON failed: %0", ""},
        {"Horolan", "Request error occured: %0", ""},
        {"Horolan", "Could not find necessary keywords in login page!", ""},
        {"Horolan", "Request did not contain a Location header.", ""},
        {"Horolan", "Authentication failure. Please check username and password.", ""},
        {"Horolan", "An unknown authentication failure occured. Redirected to: %0", ""},
        {"Horolan", "JSON document is not an object!", ""},
        {"Horolan", "JSON does not contain evoAppsUser!", ""},
        {"Horolan", "evoAppsUser is not an object!", ""},
        {"Horolan", "JSON document is not an array!", ""},
        {"Horolan", "JSON does not contain bookingNr!", ""},
        {"Horolan", "JSON does not contain elements!", ""},
        {"Horolan", "elements is not an array!", ""},
        {"MainWindow", "&Auswertung", ""},
        {"MainWindow", "Expected %0 but received %1 in time assignment.\nTime assignment ID: %2", ""},
        {"MainWindow",
         "There is another booking after an unfinished time assignment.\nBooking ID: %0\nTime assignment ID: %1", ""},
        {"MainWindow",
         "There is another time assignment after an unfinished time assignment.\nTime assignment ID: %0\nTime "
         "assignment ID: %1",
         ""},
        {"MainWindow", "Strip rendering aborted due error.", ""},
        {"MainWindow", "Expected start booking, instead got type %0\nBooking ID: %1", ""},
        {"MainWindow", "Missing time assignment!", ""},
        {"MainWindow", "Expected end booking, instead got type %0\nBooking ID: %1", ""},
        {"MainWindow", "Time assignment time longer than booking time! Time assignment: %0 Booking: %1", ""},
        {"MainWindow", "Missing time assignment! Missing: %0h", ""},
        {"MainWindow", "The last time assignment is finished without end booking\nTime assignment ID: %0", ""},
        {"MainWindow", "Could not load Auswertung!", ""},
        {"MainWindow", "Could not open auswertung!", ""},
        {"SettingsDialog", "language", ""},
        {"SettingsDialog", "bookingStartBackgroundColor", ""},
        {"SettingsDialog", "bookingEndBackgroundColor", ""},
        {"SettingsDialog", "bookingOtherBackgroundColor", ""},
        {"SettingsDialog", "timeAssignmentBackgroundColor", ""},
        // Added by later mends.
        {"MainWindow", "Could not load projects!", "Konnte Projekte nicht laden!"},
        {"MainWindow", "Another request of this kind is still running.", "Eine andere Anfrage dieser Art läuft noch."},
        {"MainWindow", "Another press is still being handled.", "Ein anderer Stempelvorgang läuft noch."},
        {"MainWindow", "The day could not be loaded.", "Der Tag konnte nicht geladen werden."},
        {"MainWindow", "Not clocked in.", "Nicht eingestempelt."},
        {"MainWindow", "Unknown project \"%1\".", "Unbekanntes Projekt „%1“."},
        {"MainWindow", "The time %1 lies before the day's last entry.",
         "Die Zeit %1 liegt vor dem letzten Eintrag des Tages."},
        {"MainWindow", "The last entry is at %1; the next press can be booked from %2.",
         "Der letzte Eintrag ist um %1; die nächste Stempelung kann ab %2 gebucht werden."},
        {"MainWindow", "Nothing was sent.", "Nichts wurde gesendet."},
        {"MainWindow", "The server refused the sign-in; the presses not yet sent are kept. Refresh signs in again.",
         "Der Server hat die Anmeldung abgelehnt; die noch nicht gesendeten Stempelungen bleiben erhalten. "
         "Aktualisieren meldet erneut an."},
        {"MainWindow", "Press sent", "Stempelung gesendet"},
        {"MainWindow",
         "The press was sent to the server, but the file of presses not yet sent could not be updated (is the disk "
         "full?). It will not be sent again.",
         "Die Stempelung wurde an den Server gesendet, aber die Datei der noch nicht gesendeten Stempelungen konnte "
         "nicht aktualisiert werden (ist der Datenträger voll?). Sie wird nicht noch einmal gesendet."},
        {"MainWindow", "Offline: this day is not yet confirmed by the server",
         "Offline: dieser Tag ist vom Server noch nicht bestätigt"},
        {"MainWindow", "%1 waiting behind it", "%1 warten dahinter"},
        {"MainWindow", "The booking at %0 lies before the booking at %1.\nBooking ID: %2",
         "Die Buchung um %0 liegt vor der Buchung um %1.\nBuchungs-ID: %2"},
        {"MainWindow", "The running time assignment has no valid start.",
         "Die laufende Kontierung hat keinen gültigen Beginn."},
        // Accessible names, the colour chooser, today's time, the tray and the reminders.
        {"BookingStrip", "%0 at %1, booking %2", "%0 um %1, Buchung %2"},
        {"BookingStrip", "Start kept, not yet sent, %1", "Kommen aufbewahrt, noch nicht gesendet, %1"},
        {"BookingStrip", "End kept, not yet sent, %1", "Gehen aufbewahrt, noch nicht gesendet, %1"},
        {"BookingStrip", "Booking kept, not yet sent, %1", "Buchung aufbewahrt, noch nicht gesendet, %1"},
        {"Horolan", "The session has ended and could not be renewed.",
         "Die Sitzung ist abgelaufen und konnte nicht erneuert werden."},
        {"MainWindow", "Invalid time in booking.\nBooking ID: %0", "Ungültige Zeit in Buchung.\nBuchungs-ID: %0"},
        {"MainWindow", "Invalid time in time assignment.\nTime assignment ID: %0",
         "Ungültige Zeit in Kontierung.\nKontierungs-ID: %0"},
        {"MainWindow", "Date", "Datum"},
        {"MainWindow", "The day shown", "Der angezeigte Tag"},
        {"MainWindow", "Previous day", "Vorheriger Tag"},
        {"MainWindow", "Next day", "Nächster Tag"},
        {"MainWindow", "Previous week", "Vorherige Woche"},
        {"MainWindow", "Next week", "Nächste Woche"},
        {"MainWindow", "Previous month", "Vorheriger Monat"},
        {"MainWindow", "Next month", "Nächster Monat"},
        {"MainWindow", "Time", "Zeit"},
        {"MainWindow", "Time of the next Start, Switch or End", "Zeit für das nächste Kommen, Wechseln oder Gehen"},
        {"MainWindow", "Project", "Projekt"},
        {"MainWindow", "Project of the next time assignment", "Projekt der nächsten Kontierung"},
        {"MainWindow", "Subproject of the next time assignment", "Subprojekt der nächsten Kontierung"},
        {"MainWindow", "Work package of the next time assignment", "Arbeitspaket der nächsten Kontierung"},
        {"MainWindow", "Text of the next time assignment", "Text der nächsten Kontierung"},
        {"MainWindow", "Views", "Ansichten"},
        {"MainWindow", "Timeline", "Zeitleiste"},
        {"MainWindow", "The day's bookings and time assignments in order",
         "Buchungen und Kontierungen des Tages der Reihe nach"},
        {"MainWindow", "&Edit", "&Bearbeiten"},
        {"MainWindow", "Create &booking…", "&Buchung erstellen…"},
        {"MainWindow", "Create &time assignment…", "&Kontierung erstellen…"},
        {"MainWindow", "Status", "Status"},
        {"Reminders", "Time for a break", "Zeit für eine Pause"},
        {"Reminders", "You have been working for %1h without a break of at least %2 minutes.",
         "Sie arbeiten schon %1 Stunden lang ohne insgesamt %2 Minuten Pause."},
        {"Reminders", "Daily limit soon", "Tageshöchstzeit bald erreicht"},
        {"Reminders", "You have booked %1h today; the daily limit of %2h is reached at %3.",
         "Sie haben heute %1 Stunden gebucht; die Tageshöchstzeit von %2 Stunden ist um %3 Uhr erreicht."},
        {"Reminders", "Daily limit reached", "Tageshöchstzeit erreicht"},
        {"Reminders", "You have booked %1h today, the daily limit is %2h.",
         "Sie haben heute %1 Stunden gebucht, die Tageshöchstzeit beträgt %2 Stunden."},
        {"Reminders", "Still clocked in", "Noch eingestempelt"},
        {"Reminders", "You have been clocked in since %1. Did you forget to clock out?",
         "Sie sind seit %1 Uhr eingestempelt. Haben Sie vergessen auszustempeln?"},
        {"Reminders", "Not clocked in", "Nicht eingestempelt"},
        {"Reminders", "There is no booking today yet. Did you forget to clock in?",
         "Heute gibt es noch keine Buchung. Haben Sie vergessen einzustempeln?"},
        {"Reminders", "The working time before a break reminder must be longer than 00:00.",
         "Die Arbeitszeit bis zur Pausenerinnerung muss länger als 00:00 sein."},
        {"Reminders", "The length of the break must be longer than 00:00.",
         "Die Länge der Pause muss länger als 00:00 sein."},
        {"Reminders", "The shortest part of the break must be longer than 00:00 and not longer than the break.",
         "Der kürzeste Pausenteil muss länger als 00:00 und darf nicht länger als die Pause sein."},
        {"Reminders", "The daily limit must be longer than 00:00.", "Die Tageshöchstzeit muss länger als 00:00 sein."},
        {"Reminders", "The warning before the daily limit must be longer than 00:00 and shorter than the limit.",
         "Die Warnung vor der Tageshöchstzeit muss länger als 00:00 und kürzer als die Tageshöchstzeit sein."},
        {"RemindersSettings", "Reminders and tray", "Erinnerungen und Infobereich"},
        {"RemindersSettings", "Remind me to take a break after", "An eine Pause erinnern nach"},
        {"RemindersSettings", "Length of the break", "Länge der Pause"},
        {"RemindersSettings", "Shortest part of the break that counts", "Kürzester Pausenteil, der zählt"},
        {"RemindersSettings", "Remind me when today's booked time reaches",
         "Erinnern, wenn die heute gebuchte Zeit erreicht"},
        {"RemindersSettings", "Warn me this long before the daily limit", "So lange vor der Tageshöchstzeit warnen"},
        {"RemindersSettings", "Remind me when I am still clocked in at",
         "Erinnern, wenn ich noch eingestempelt bin um"},
        {"RemindersSettings", "Remind me on weekdays without a booking at",
         "Montags bis freitags ohne Buchung erinnern um"},
        {"RemindersSettings", "Keep running in the tray when the window is closed",
         "Beim Schließen des Fensters im Infobereich weiterlaufen"},
        {"RemindersSettings", "Ask about time away from the computer", "Nach Abwesenheit vom Computer fragen"},
        {"RemindersSettings", "The shortest time away that is asked about",
         "Die kürzeste Abwesenheit, nach der gefragt wird"},
        {"RemindersSettings", "Start Horolan when I log in", "Horolan bei der Anmeldung starten"},
        {"AwayPrompt", "Time away", "Abwesenheit"},
        {"AwayQuestion", "You were away from %1 to %2 (%3h).", "Sie waren von %1 bis %2 abwesend (%3h)."},
        {"AwayQuestion", "Keep as work", "Als Arbeitszeit behalten"},
        {"AwayQuestion", "Book as a break", "Als Pause buchen"},
        {"AwayQuestion", "Clocked out at %1", "Um %1 gegangen"},
        {"SettingsDialog", "Choose…", "Wählen…"},
        {"SettingsDialog", "Preview", "Vorschau"},
        {"SettingsDialog", "Choose the colour of start bookings", "Farbe der Kommen-Buchungen wählen"},
        {"SettingsDialog", "Choose the colour of end bookings", "Farbe der Gehen-Buchungen wählen"},
        {"SettingsDialog", "Choose the colour of other bookings", "Farbe der übrigen Buchungen wählen"},
        {"SettingsDialog", "Choose the colour of time assignments", "Farbe der Kontierungen wählen"},
        {"SettingsDialog", "Time assignment", "Kontierung"},
        {"TimeAssignmentStrip", "%0, %1 hours", "%0, %1 Stunden"},
        {"TimeAssignmentStrip", "%0, open since %1", "%0, offen seit %1"},
        {"TimeAssignmentStrip", "%0, open", "%0, offen"},
        {"TimeAssignmentStrip", "subproject %0", "Subprojekt %0"},
        {"TimeAssignmentStrip", "work package %0", "Arbeitspaket %0"},
        {"TimeAssignmentStrip", "text %0", "Text %0"},
        {"TimeAssignmentStrip", "time assignment %0", "Kontierung %0"},
        {"TodayGlance", "Nothing booked today yet. Choose a project and press Start to clock in.",
         "Heute noch nichts gebucht. Ein Projekt wählen und mit Kommen einstempeln."},
        {"TodayGlance", "Nothing booked on this day.", "An diesem Tag ist nichts gebucht."},
        {"TodayGlance", "Still clocked in since %1. End that day's period on its own day before you clock in today.",
         "Seit %1 eingestempelt. Erst an jenem Tag mit Gehen ausstempeln, dann heute einstempeln."},
        {"TodayGlance", "%0h", "%0h"},
        {"TodayGlance", "???", "???"},
        {"TodayGlance", "%0: %1", "%0: %1"},
        {"TodayGlance", "Today", "Heute"},
        {"TrayIndicator", "End", "Gehen"},
        {"TrayIndicator", "Show window", "Fenster zeigen"},
        {"TrayIndicator", "Quit", "Beenden"},
        {"TrayIndicator", "%0 since %1", "%0 seit %1"},
        {"TrayIndicator", "Not clocked in", "Nicht eingestempelt"},
        {"TrayIndicator", "The day is in an illegal state", "Der Tag ist in einem ungültigen Zustand"},
        {"TrayIndicator", "Switch to %0", "Wechseln zu %0"},
        {"TrayIndicator", "Start %0", "Kommen: %0"},
        {"MainWindow", "Week", "Woche"},
        {"MainWindow", "&Export…", "&Exportieren…"},
        {"MainWindow", "CSV, the shown week (*.csv)", "CSV, die angezeigte Woche (*.csv)"},
        {"MainWindow", "CSV, the shown month (*.csv)", "CSV, der angezeigte Monat (*.csv)"},
        {"MainWindow", "iCalendar, the shown week (*.ics)", "iCalendar, die angezeigte Woche (*.ics)"},
        {"MainWindow", "iCalendar, the shown month (*.ics)", "iCalendar, der angezeigte Monat (*.ics)"},
        {"MainWindow", "Export", "Exportieren"},
        {"MainWindow", "Could not export!", "Export fehlgeschlagen!"},
        {"TargetSettings", "Daily target of the week view", "Tagessoll der Wochenansicht"},
        {"TargetSettings", "Monday to Friday, each:", "Montag bis Freitag, je:"},
        {"TargetSettings", "One target per weekday instead", "Stattdessen ein Soll je Wochentag"},
        {"WeekView", "Day", "Tag"},
        {"WeekView", "Booked", "Gebucht"},
        {"WeekView", "Target", "Soll"},
        {"WeekView", "Against the target", "Gegen das Soll"},
        {"WeekView", "%1 of %2, %3", "%1 von %2, %3"},
        {"WeekView", "Difference", "Differenz"},
        {"WeekView", "Check", "Prüfung"},
        {"WeekView", "Booked this week:", "Gebucht diese Woche:"},
        {"WeekView", "Target:", "Soll:"},
        {"WeekView", "Difference:", "Differenz:"},
        {"WeekView", "Balance up to today:", "Saldo bis heute:"},
        {"WeekView", "Project", "Projekt"},
        {"WeekView", "Subproject", "Unterprojekt"},
        {"WeekView", "Work package", "Arbeitspaket"},
        {"WeekView", "Time", "Zeit"},
        {"WeekView", "Share", "Anteil"},
        {"WeekView", "Days of the week", "Tage der Woche"},
        {"WeekView", "Time per project", "Zeit je Projekt"},
        {"WeekView", "Loading…", "Wird geladen…"},
        {"WeekView", "Could not load the week!", "Die Woche konnte nicht geladen werden!"},
        {"WeekView", "Week %1, %2: %3 to %4", "Woche %1, %2: %3 bis %4"},
        {"WeekView", "???", "???"},
        {"WeekView", "Running", "Läuft"},
        {"WeekView", "OK", "OK"},
        {"WeekView", "Illegal", "Ungültig"},
        {"WeekView", "Not clocked out", "Nicht ausgestempelt"},
        {"MainWindow", "Month", "Monat"},
        {"MonthView", "Booked this month:", "Gebucht in diesem Monat:"},
        {"MonthView", "Balance up to today (computed):", "Saldo bis heute (berechnet):"},
        {"MonthView", "Balance of the monthly report (server):", "Saldo der Monatsauswertung (Server):"},
        {"MonthView", "Days of the month", "Tage des Monats"},
        {"MonthView", "Could not load the month!", "Der Monat konnte nicht geladen werden!"},
        {"MonthView", "Week %1", "Woche %1"},
        {"MonthView", "Week", "Woche"},
        {"MonthView", "Not clocked out", "Nicht ausgestempelt"},
        {"MonthView", "%1 of %2", "%1 von %2"},
        {"MonthView", "booked %1, target %2, %3", "gebucht %1, Soll %2, %3"},
        {"MonthView", "Target:", "Soll:"},
        {"MonthView", "Difference:", "Differenz:"},
        {"MonthView", "Project", "Projekt"},
        {"MonthView", "Subproject", "Unterprojekt"},
        {"MonthView", "Work package", "Arbeitspaket"},
        {"MonthView", "Time", "Zeit"},
        {"MonthView", "Share", "Anteil"},
        {"MonthView", "Time per project", "Zeit je Projekt"},
        {"MonthView", "Loading…", "Wird geladen…"},
        {"MonthView", "???", "???"},
        {"MonthView", "Illegal", "Ungültig"},
        {"MonthView", "Running", "Läuft"},
        {"MonthView", "OK", "OK"},
        {"MonthView", "Days left out of the totals and the balance, as their booked time is unknown (???): %1",
         "Tage, die in den Summen und im Saldo fehlen, weil ihre gebuchte Zeit unbekannt ist (???): %1"},
        {"WeekView", "Days left out of the totals and the balance, as their booked time is unknown (???): %1",
         "Tage, die in den Summen und im Saldo fehlen, weil ihre gebuchte Zeit unbekannt ist (???): %1"},
        {"weekexport", "%1 assigned; the day's bookings do not pair up, so the clock times are unknown",
         "%1 zugeordnet; die Buchungen des Tages ergeben keine Paare, daher sind die Uhrzeiten unbekannt"},
        {"MainWindow", "Could not keep the press!", "Die Stempelung konnte nicht aufbewahrt werden!"},
        {"MainWindow", "The presses before it have not been sent yet.",
         "Die Stempelungen davor sind noch nicht gesendet."},
        {"MainWindow", "Start at %1 on %2 (%3)", "Kommen um %1 am %2 (%3)"},
        {"MainWindow", "End at %1 on %2", "Gehen um %1 am %2"},
        {"MainWindow", "It could not be moved aside.", "Sie konnte nicht beiseitegelegt werden."},
        {"MainWindow", "It was moved aside to %1.", "Sie wurde nach %1 beiseitegelegt."},
        {"MainWindow", "Presses not yet sent", "Noch nicht gesendete Stempelungen"},
        {"MainWindow", "The press could not be kept either.", "Die Stempelung konnte auch nicht aufbewahrt werden."},
        {"MainWindow", "Not yet sent: the server could not be reached.",
         "Noch nicht gesendet: Der Server war nicht erreichbar."},
        {"MainWindow", "Offline", "Offline"},
        {"MainWindow", "%1 kept: not yet sent, the server could not be reached",
         "%1 aufbewahrt: noch nicht gesendet, der Server war nicht erreichbar"},
        {"MainWindow", "Online, nothing waiting for the server", "Online, nichts wartet auf den Server"},
        {"MainWindow", "Could not sign in to Horolan!", "Konnte nicht bei Horolan anmelden!"},
        {"MainWindow", "Press not sent", "Stempelung nicht gesendet"},
        {"MainWindow", "Send anyway", "Trotzdem senden"},
        {"MainWindow", "Edit…", "Bearbeiten…"},
        {"MainWindow", "Discard", "Verwerfen"},
        {"MainWindow", "Later", "Später"},
        {"MainWindow", "Discard press", "Stempelung verwerfen"},
        {"MainWindow", "Discard this press? It will never reach the server.",
         "Diesen Stempelung verwerfen? Er wird den Server nie erreichen."},
        {"MainWindow", "Presses read and kept: %1.", "Gelesen und aufbewahrt: %1."},
        {"MainWindow", "%1 waiting for the server", "%1 warten auf den Server"},
        {"MainWindow", "%1 not sent, see why", "%1 nicht gesendet, Grund ansehen"},
        {"NotYetSentMark", "Not yet sent", "Noch nicht gesendet"},
        {"MainWindow", "It is the booking not yet sent.", "Es ist die noch nicht gesendete Buchung."},
        {"MainWindow", "It is the time assignment not yet sent.", "Es ist die noch nicht gesendete Kontierung."},
        {"MainWindow", "%1, parked: not sent", "%1, geparkt: nicht gesendet"},
        {"NotYetSentMark", "Parked, not sent", "Geparkt, nicht gesendet"},
        {"MainWindow", "Another press is still being handled. Try again.",
         "Eine andere Stempelung wird noch bearbeitet. Bitte erneut versuchen."},
        {"ParkedPressDialog", "Edit press not sent", "Nicht gesendete Stempelung bearbeiten"},
        {"ParkedPressDialog", "Time:", "Zeit:"},
        {"ParkedPressDialog", "Project:", "Projekt:"},
        {"ParkedPressDialog", "Subproject:", "Subprojekt:"},
        {"ParkedPressDialog", "Workpackage:", "Arbeitspaket:"},
        {"ParkedPressDialog", "Text:", "Text:"},
        {"ParkedPressDialog", "Start on %1, not sent:", "Kommen am %1, nicht gesendet:"},
        {"ParkedPressDialog", "End on %1, not sent:", "Gehen am %1, nicht gesendet:"},
        {"ParkedPressDialog", "Book Start", "Kommen buchen"},
        {"ParkedPressDialog", "Book End", "Gehen buchen"},
        {"PendingStore", "The file of presses not yet sent could not be read.",
         "Die Datei der noch nicht gesendeten Stempelungen konnte nicht gelesen werden."},
        {"PendingStore", "The file of presses not yet sent was written by a later version.",
         "Die Datei der noch nicht gesendeten Stempelungen stammt von einer neueren Version."},
        {"PendingStore", "The file of presses not yet sent was damaged or cut short.",
         "Die Datei der noch nicht gesendeten Stempelungen war beschädigt oder abgeschnitten."},
        {"SettingsDialog", "Server unreachable:", "Server nicht erreichbar:"},
        {"SettingsDialog", "Keep Start and End and send them later", "Kommen und Gehen aufbewahren und später senden"},
    };
    return all;
}

// A message of the catalogue source as the translators left it.
struct SourceMessage
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty for a finished one
};

QVector<SourceMessage> readCatalogueSource(const QString &path, QString *error)
{
    QVector<SourceMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    SourceMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                message = SourceMessage{context, QString(), QString(), QString()};
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages.append(message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

const QString CatalogueDirectory = QStringLiteral(":/horolan/translations");

// What a compiled catalogue holds, read from its sections and message records.
struct Catalogue
{
    bool valid = false;
    QString error;
    int hashEntries = 0;
    QMap<QString, int> entriesPerContext;
    int entriesWithComment = 0;
    int entriesWithPlurals = 0;
    QByteArray numerusRules;

    int entries() const
    {
        int sum = 0;
        for (int n : entriesPerContext)
            sum += n;
        return sum;
    }
};

enum Section : quint8
{
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7
};

enum Tag : quint8
{
    End = 1,
    SourceText16 = 2,
    Translation = 3,
    Context16 = 4,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8
};

const QByteArray Magic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

// Every record field but the obsolete one is a 32-bit length (all ones for a null value) and its bytes.
bool readField(QDataStream &in, QByteArray &value)
{
    quint32 length = 0;
    in >> length;
    value.clear();
    if (length == 0xffffffffu)
        return in.status() == QDataStream::Ok;
    if (length > quint32(in.device()->bytesAvailable()))
        return false;
    value = in.device()->read(length);
    return in.status() == QDataStream::Ok;
}

QString parseMessages(const QByteArray &section, Catalogue &catalogue)
{
    QDataStream in(section);
    while (!in.atEnd()) {
        QByteArray context;
        int translations = 0;
        bool comment = false;
        for (;;) {
            if (in.atEnd())
                return QStringLiteral("message without end tag");
            quint8 tag = 0;
            in >> tag;
            QByteArray value;
            if (tag == End)
                break;
            if (tag == Obsolete1) {
                quint32 ignored;
                in >> ignored;
                continue;
            }
            // The release tool writes 8-bit contexts and sources only; the 16-bit ones are from old files.
            if ((tag != Translation && (tag < SourceText || tag > Comment)) || !readField(in, value))
                return QStringLiteral("bad record tag %1").arg(tag);
            if (tag == Translation)
                ++translations;
            else if (tag == Context)
                context = value;
            else if (tag == Comment)
                comment = !value.isEmpty();
        }
        catalogue.entriesPerContext[QString::fromUtf8(context)]++;
        if (comment)
            ++catalogue.entriesWithComment;
        if (translations != 1)
            ++catalogue.entriesWithPlurals;
    }
    return {};
}

Catalogue parseCatalogue(const QString &path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = QStringLiteral("cannot open ") + path;
        return catalogue;
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith(Magic)) {
        catalogue.error = QStringLiteral("no catalogue magic");
        return catalogue;
    }
    QDataStream in(data.mid(Magic.size()));
    while (!in.atEnd()) {
        quint8 tag = 0;
        QByteArray body;
        in >> tag;
        if (!readField(in, body)) {
            catalogue.error = QStringLiteral("truncated section %1").arg(tag);
            return catalogue;
        }
        switch (tag) {
        case Hashes:
            catalogue.hashEntries = body.size() / 8;
            break;
        case Messages:
            catalogue.error = parseMessages(body, catalogue);
            if (!catalogue.error.isEmpty())
                return catalogue;
            break;
        case NumerusRules:
            catalogue.numerusRules = body;
            break;
        case Language:
        case Contexts:
        case Dependencies:
            break;
        default:
            catalogue.error = QStringLiteral("unknown section %1").arg(tag);
            return catalogue;
        }
    }
    catalogue.valid = true;
    return catalogue;
}

bool loadAsStartup(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("horolan"), QStringLiteral("_"), CatalogueDirectory);
}

const QLocale GermanLocale(QLocale::German, QLocale::Austria);

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void germanCatalogueHoldsTheAgreedEntries();
    void germanTexts_data();
    void germanTexts();
    void catalogueSourceMatchesTheTable();
    void textsWithoutGermanEntry_data();
    void textsWithoutGermanEntry();
    void englishCatalogueHoldsNoMessages();
    void englishShowsTheSourceTexts_data();
    void englishShowsTheSourceTexts();
};

void TestCatalogue::initTestCase()
{
    horolanInitResources();
}

void TestCatalogue::germanCatalogueHoldsTheAgreedEntries()
{
    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.filePath(), CatalogueDirectory + QStringLiteral("/horolan_de.qm"));
    QCOMPARE(translator.language(), QStringLiteral("de"));

    const Catalogue catalogue = parseCatalogue(translator.filePath());
    QVERIFY2(catalogue.valid, qPrintable(catalogue.error));

    // One entry per text of the table that has a German text, none besides.
    QMap<QString, int> expected;
    for (const Text &text : texts())
        expected[QString::fromUtf8(text.context)] += *text.german != 0;
    for (auto it = expected.begin(); it != expected.end();)
        it = it.value() ? std::next(it) : expected.erase(it);
    QCOMPARE(catalogue.entriesPerContext, expected);
    QCOMPARE(catalogue.hashEntries, catalogue.entries());
    QCOMPARE(catalogue.entriesWithComment, 0);
    QCOMPARE(catalogue.entriesWithPlurals, 0);
    QVERIFY(!catalogue.numerusRules.isEmpty());
}

void TestCatalogue::germanTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");

    for (const Text &text : texts())
        QTest::addRow("%s: %s", text.context, text.source)
            << QString::fromUtf8(text.context) << QString::fromUtf8(text.source) << QString::fromUtf8(text.german);
}

void TestCatalogue::germanTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, german);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), german);
}

// The table and the catalogue source name the same texts, and each text has its German text there,
// finished, exactly where the table has one.
void TestCatalogue::catalogueSourceMatchesTheTable()
{
    QString error;
    const QVector<SourceMessage> messages = readCatalogueSource(QStringLiteral(HOROLAN_GERMAN_TS), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());

    QMap<QPair<QString, QString>, QString> table;
    for (const Text &text : texts())
        table.insert({QString::fromUtf8(text.context), QString::fromUtf8(text.source)}, QString::fromUtf8(text.german));
    QStringList faults;
    QSet<QPair<QString, QString>> seen;
    for (const SourceMessage &message : messages) {
        const QPair<QString, QString> key{message.context, message.source};
        const QString name = message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"');
        seen.insert(key);
        if (!table.contains(key)) {
            faults << name + QStringLiteral(" has no row in the table");
            continue;
        }
        const QString german = table.value(key);
        if (german.isEmpty()) {
            if (message.type != QLatin1String("unfinished") || !message.translation.isEmpty())
                faults << name + QStringLiteral(" has a German text the table does not know");
        } else if (!message.type.isEmpty() || message.translation != german) {
            faults << name + QStringLiteral(" is \"") + message.translation + QStringLiteral("\" (") +
                          (message.type.isEmpty() ? QStringLiteral("finished") : message.type) +
                          QStringLiteral("), the table says \"") + german + QLatin1Char('"');
        }
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (!seen.contains(it.key()))
            faults << it.key().first + QStringLiteral(": \"") + it.key().second +
                          QStringLiteral("\" is in the table but not in the catalogue source");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Each of these must fall back to English: texts kept English on purpose, near misses of an entry by
// one character, and an entry's source under another context.
void TestCatalogue::textsWithoutGermanEntry_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    const auto row = [](const char *tag, const char *context, const char *source) {
        QTest::newRow(tag) << QString::fromUtf8(context) << QString::fromUtf8(source);
    };
    row("server client message", "Horolan", "Authentication failure. Please check username and password.");
    row("server client message with placeholder", "Horolan", "Request error occured: %0");
    row("settings label", "SettingsDialog", "language");
    row("settings colour label", "SettingsDialog", "timeAssignmentBackgroundColor");
    row("report menu entry", "MainWindow", "&Auswertung");
    row("report load failure", "MainWindow", "Could not load Auswertung!");
    row("report open failure", "MainWindow", "Could not open auswertung!");
    row("day check detail", "MainWindow", "Expected start booking, instead got type %0\nBooking ID: %1");
    row("day check missing time assignment", "MainWindow", "Missing time assignment!");
    row("timeline abort label", "MainWindow", "Strip rendering aborted due error.");
    row("time display format", "BookingDialog", "HH:mm:ss");
    row("ampersand dropped", "MainWindow", "File");
    row("ampersand moved", "MainWindow", "About &me");
    row("ampersand added", "MainWindow", "&Start");
    row("trailing colon dropped", "AuthenticationDialog", "Username");
    row("trailing colon added", "BookingsModel", "Time:");
    row("exclamation mark dropped", "MainWindow", "Illegal state");
    row("case changed", "BookingStrip", "Start");
    row("entry of another context", "MainWindow", "Open");
    row("context case changed", "Main", "Loading settings...");
}

void TestCatalogue::textsWithoutGermanEntry()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), QString());
}

void TestCatalogue::englishCatalogueHoldsNoMessages()
{
    QTranslator translator;
    QVERIFY(loadAsStartup(translator, QLocale(QLocale::English)));
    QCOMPARE(translator.filePath(), CatalogueDirectory + QStringLiteral("/horolan_en.qm"));
    // An empty translator is what the application refuses to install.
    QVERIFY(translator.isEmpty());

    const Catalogue catalogue = parseCatalogue(translator.filePath());
    QVERIFY2(catalogue.valid, qPrintable(catalogue.error));
    QCOMPARE(catalogue.entries(), 0);
    QCOMPARE(catalogue.hashEntries, 0);
    QVERIFY(!catalogue.numerusRules.isEmpty());
}

void TestCatalogue::englishShowsTheSourceTexts_data()
{
    germanTexts_data();
}

void TestCatalogue::englishShowsTheSourceTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, QLocale(QLocale::English)));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), QString());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
