<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutMeDialog</name>
    <message>
        <source>About me</source>
        <translation>Über mich</translation>
    </message>
    <message>
        <source>User-ID:</source>
        <translation>Benutzer-ID:</translation>
    </message>
    <message>
        <source>E-Mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Long username:</source>
        <translation>Langer Benutzername:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
</context>
<context>
    <name>AuthenticationDialog</name>
    <message>
        <source>Authentication</source>
        <translation>Authentifizierung</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
</context>
<context>
    <name>AwayPrompt</name>
    <message>
        <source>Time away</source>
        <translation>Abwesenheit</translation>
    </message>
</context>
<context>
    <name>AwayQuestion</name>
    <message>
        <source>You were away from %1 to %2 (%3h).</source>
        <translation>Sie waren von %1 bis %2 abwesend (%3h).</translation>
    </message>
    <message>
        <source>Keep as work</source>
        <translation>Als Arbeitszeit behalten</translation>
    </message>
    <message>
        <source>Book as a break</source>
        <translation>Als Pause buchen</translation>
    </message>
    <message>
        <source>Clocked out at %1</source>
        <translation>Um %1 gegangen</translation>
    </message>
</context>
<context>
    <name>BookingDialog</name>
    <message>
        <source>Booking</source>
        <translation>Buchung</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Timespan:</source>
        <translation>Zeitspanne:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>BookingStrip</name>
    <message>
        <source>START</source>
        <translation>KOMMEN</translation>
    </message>
    <message>
        <source>END</source>
        <translation>GEHEN</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>UNBEKANNT</translation>
    </message>
    <message>
        <source>%0 at %1, booking %2</source>
        <translation>%0 um %1, Buchung %2</translation>
    </message>
    <message>
        <source>Start kept, not yet sent, %1</source>
        <translation>Kommen aufbewahrt, noch nicht gesendet, %1</translation>
    </message>
    <message>
        <source>End kept, not yet sent, %1</source>
        <translation>Gehen aufbewahrt, noch nicht gesendet, %1</translation>
    </message>
    <message>
        <source>Booking kept, not yet sent, %1</source>
        <translation>Buchung aufbewahrt, noch nicht gesendet, %1</translation>
    </message>
</context>
<context>
    <name>BookingsModel</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Timespan</source>
        <translation>Zeitspanne</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Not signed in.</source>
        <translation>Nicht angemeldet.</translation>
    </message>
    <message>
        <source>Unreadable command.</source>
        <translation>Unlesbarer Befehl.</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>läuft nicht</translation>
    </message>
    <message>
        <source>Could not start Horolan.</source>
        <translation>Horolan konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Horolan did not start.</source>
        <translation>Horolan ist nicht gestartet.</translation>
    </message>
    <message>
        <source>No answer from the running Horolan.</source>
        <translation>Keine Antwort vom laufenden Horolan.</translation>
    </message>
    <message>
        <source>Time recording for evoApps. A second start hands its command to the running program.</source>
        <translation>Zeiterfassung für evoApps. Ein zweiter Start übergibt seinen Befehl dem laufenden Programm.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Clock in (switch while clocked in), to PROJECT when given.</source>
        <translation>Kommen (wechseln, wenn schon gekommen), auf PROJEKT, wenn angegeben.</translation>
    </message>
    <message>
        <source>Switch to PROJECT (clock in to it while clocked out).</source>
        <translation>Auf PROJEKT wechseln (kommen, wenn noch nicht gekommen).</translation>
    </message>
    <message>
        <source>PROJECT</source>
        <translation>PROJEKT</translation>
    </message>
    <message>
        <source>Clock out.</source>
        <translation>Gehen.</translation>
    </message>
    <message>
        <source>Bring the window forward.</source>
        <translation>Das Fenster nach vorne holen.</translation>
    </message>
    <message>
        <source>Print today&apos;s state in one line.</source>
        <translation>Den heutigen Stand in einer Zeile ausgeben.</translation>
    </message>
    <message>
        <source>With --status: print it as JSON.</source>
        <translation>Mit --status: als JSON ausgeben.</translation>
    </message>
    <message>
        <source>Start in the tray (where there is none: minimized).</source>
        <translation>Im Infobereich starten (wo es keinen gibt: minimiert).</translation>
    </message>
    <message>
        <source>With --start: a project&apos;s name or number, or the start of it.</source>
        <translation>Mit --start: Name oder Nummer eines Projekts oder deren Anfang.</translation>
    </message>
    <message>
        <source>[PROJECT]</source>
        <translation>[PROJEKT]</translation>
    </message>
    <message>
        <source>Give only one of --start, --switch, --end, --show and --status.</source>
        <translation>Nur eine von --start, --switch, --end, --show und --status angeben.</translation>
    </message>
    <message>
        <source>--start takes at most one project.</source>
        <translation>--start nimmt höchstens ein Projekt.</translation>
    </message>
    <message>
        <source>The project is empty.</source>
        <translation>Das Projekt ist leer.</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>--json goes with --status only.</source>
        <translation>--json gibt es nur mit --status.</translation>
    </message>
    <message>
        <source>--minimized goes without any other option.</source>
        <translation>--minimized gibt es nur ohne weitere Optionen.</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; is ambiguous: %2.</source>
        <translation>Das Projekt „%1“ ist mehrdeutig: %2.</translation>
    </message>
    <message>
        <source>Unknown project &quot;%1&quot;: the project list is empty.</source>
        <translation>Unbekanntes Projekt „%1“: die Projektliste ist leer.</translation>
    </message>
    <message>
        <source>Unknown project &quot;%1&quot;. Projects: %2.</source>
        <translation>Unbekanntes Projekt „%1“. Projekte: %2.</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>Nicht angemeldet</translation>
    </message>
    <message>
        <source>Illegal day: %1</source>
        <translation>Ungültiger Tag: %1</translation>
    </message>
    <message>
        <source>Clocked in since %1 on %2 — today %3</source>
        <translation>Eingestempelt seit %1 auf %2 — heute %3</translation>
    </message>
    <message>
        <source>Clocked out — today %1</source>
        <translation>Ausgestempelt — heute %1</translation>
    </message>
    <message>
        <source>Offline: %1</source>
        <translation>Offline: %1</translation>
    </message>
    <message>
        <source>Illegal day</source>
        <translation>Ungültiger Tag</translation>
    </message>
    <message>
        <source>horolan: %1 Running without a single instance: commands cannot reach this window.</source>
        <translation>horolan: %1 Läuft ohne einzelne Instanz: Befehle erreichen dieses Fenster nicht.</translation>
    </message>
    <message>
        <source>No safe place to reach Horolan: %1</source>
        <translation>Kein sicherer Ort, um Horolan zu erreichen: %1</translation>
    </message>
    <message>
        <source>%1 cannot be listened on.</source>
        <translation>Auf %1 kann nicht gelauscht werden.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link.</source>
        <translation>%1 ist ein symbolischer Link.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 ist kein Ordner.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>%1 is open to other users (mode %2, not 700).</source>
        <translation>%1 ist für andere Benutzer offen (Modus %2, nicht 700).</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2.</source>
        <translation>%1 kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>End refused</source>
        <translation>Gehen abgelehnt</translation>
    </message>
    <message>
        <source>Switch refused</source>
        <translation>Wechseln abgelehnt</translation>
    </message>
    <message>
        <source>Start refused</source>
        <translation>Kommen abgelehnt</translation>
    </message>
</context>
<context>
    <name>DayEditGate</name>
    <message>
        <source>A dialog is open in the window.</source>
        <translation>Im Fenster ist ein Dialog geöffnet.</translation>
    </message>
</context>
<context>
    <name>EntryChange</name>
    <message>
        <source>The booking was changed after the dialog opened. Your values were not saved; the day shows it as it is now.</source>
        <translation>Die Buchung wurde geändert, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag zeigt sie so, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>The booking was deleted after the dialog opened. Your values were not saved; the day shows it as it is now.</source>
        <translation>Die Buchung wurde gelöscht, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag zeigt sich so, wie er jetzt ist.</translation>
    </message>
    <message>
        <source>The time assignment was changed after the dialog opened. Your values were not saved; the day shows it as it is now.</source>
        <translation>Die Kontierung wurde geändert, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag zeigt sie so, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>The time assignment was deleted after the dialog opened. Your values were not saved; the day shows it as it is now.</source>
        <translation>Die Kontierung wurde gelöscht, nachdem der Dialog geöffnet wurde. Ihre Werte wurden nicht gespeichert; der Tag zeigt sich so, wie er jetzt ist.</translation>
    </message>
</context>
<context>
    <name>Horolan</name>
    <message>
        <source>Parsing JSON failed: %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request error occured: %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find necessary keywords in login page!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request did not contain a Location header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentication failure. Please check username and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown authentication failure occured. Redirected to: %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON document is not an object!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON does not contain evoAppsUser!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>evoAppsUser is not an object!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON document is not an array!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON does not contain bookingNr!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON does not contain elements!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elements is not an array!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session has ended and could not be renewed.</source>
        <translation>Die Sitzung ist abgelaufen und konnte nicht erneuert werden.</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionDialog</name>
    <message>
        <source>Language selection</source>
        <translation>Sprachauswahl</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Please select a language:</source>
        <translation>Bitte wählen Sie eine Sprache:</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Start</source>
        <translation>Kommen</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Gehen</translation>
    </message>
    <message>
        <source>Optimized view</source>
        <translation>Optimierte Anzeige</translation>
    </message>
    <message>
        <source>Advanced view</source>
        <translation>Erweiterte Anzeige</translation>
    </message>
    <message>
        <source>Bookings</source>
        <translation>Buchungen</translation>
    </message>
    <message>
        <source>Time assignments</source>
        <translation>Kontierungen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Auswertung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Me</source>
        <translation>Über &amp;mich</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>About &amp;horolan</source>
        <translation>Über &amp;horolan</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Expected %0 but received %1 in time assignment.
Time assignment ID: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is another booking after an unfinished time assignment.
Booking ID: %0
Time assignment ID: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is another time assignment after an unfinished time assignment.
Time assignment ID: %0
Time assignment ID: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strip rendering aborted due error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing booking!</source>
        <translation>Kontierung fehlend!</translation>
    </message>
    <message>
        <source>Expected start booking, instead got type %0
Booking ID: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0: %1</source>
        <translation>%0: %1</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>%0h</source>
        <translation>%0h</translation>
    </message>
    <message>
        <source>Missing time assignment!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected end booking, instead got type %0
Booking ID: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time assignment time longer than booking time! Time assignment: %0 Booking: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing time assignment! Missing: %0h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last time assignment is finished without end booking
Time assignment ID: %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assigned time</source>
        <translation>Kontierte Zeit</translation>
    </message>
    <message>
        <source>Horolan - %0 (%1)</source>
        <translation>Horolan - %0 (%1)</translation>
    </message>
    <message>
        <source>Subproject</source>
        <translation>Subprojekt</translation>
    </message>
    <message>
        <source>Workpackage</source>
        <translation>Arbeitspaket</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>???</source>
        <translation>???</translation>
    </message>
    <message>
        <source>Unknown error occured!</source>
        <translation>Unbekannter Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Could not load projects!</source>
        <translation>Konnte Projekte nicht laden!</translation>
    </message>
    <message>
        <source>Could not load bookings!</source>
        <translation>Konnte Buchungen nicht laden!</translation>
    </message>
    <message>
        <source>Could not load time assignments!</source>
        <translation>Konnte Kontierungen nicht laden!</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Wechseln</translation>
    </message>
    <message>
        <source>Illegal state!</source>
        <translation>Ungültiger Zustand!</translation>
    </message>
    <message>
        <source>Your bookings and time assignments for this day are in an illegal state!</source>
        <translation>Ihre Buchungen und Kontierungen für diesen Tag sind in einem ungültigen Zustand!</translation>
    </message>
    <message>
        <source>Could not create booking!</source>
        <translation>Konnte Buchung nicht erstellen!</translation>
    </message>
    <message>
        <source>Could not edit time assignment!</source>
        <translation>Konnte Kontierung nicht bearbeiten!</translation>
    </message>
    <message>
        <source>Could not create time assignment!</source>
        <translation>Konnte Kontierung nicht erstellen!</translation>
    </message>
    <message>
        <source>Create booking</source>
        <translation>Buchung erstellen</translation>
    </message>
    <message>
        <source>Edit booking</source>
        <translation>Buchung bearbeiten</translation>
    </message>
    <message>
        <source>Delete booking</source>
        <translation>Buchung löschen</translation>
    </message>
    <message>
        <source>Create time assignment</source>
        <translation>Kontierung erstellen</translation>
    </message>
    <message>
        <source>Edit time assignment</source>
        <translation>Kontierung bearbeiten</translation>
    </message>
    <message>
        <source>Delete time assignment</source>
        <translation>Kontierung löschen</translation>
    </message>
    <message>
        <source>Could not edit booking!</source>
        <translation>Konnte Buchung nicht bearbeiten!</translation>
    </message>
    <message>
        <source>Could not delete booking!</source>
        <translation>Konnte Buchung nicht löschen!</translation>
    </message>
    <message>
        <source>Could not delete time assignment!</source>
        <translation>Konnte Kontierung nicht löschen!</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation>Urlaubstage</translation>
    </message>
    <message>
        <source>Could not load Auswertung!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open auswertung!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open default PDF viewer!</source>
        <translation>Konnte den PDF-Anzeiger nicht öffnen!</translation>
    </message>
    <message>
        <source>Another request of this kind is still running.</source>
        <translation>Eine andere Anfrage dieser Art läuft noch.</translation>
    </message>
    <message>
        <source>Invalid time in booking.
Booking ID: %0</source>
        <translation>Ungültige Zeit in Buchung.
Buchungs-ID: %0</translation>
    </message>
    <message>
        <source>Invalid time in time assignment.
Time assignment ID: %0</source>
        <translation>Ungültige Zeit in Kontierung.
Kontierungs-ID: %0</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>The day shown</source>
        <translation>Der angezeigte Tag</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Vorheriger Tag</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Nächster Tag</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Time of the next Start, Switch or End</source>
        <translation>Zeit für das nächste Kommen, Wechseln oder Gehen</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Project of the next time assignment</source>
        <translation>Projekt der nächsten Kontierung</translation>
    </message>
    <message>
        <source>Subproject of the next time assignment</source>
        <translation>Subprojekt der nächsten Kontierung</translation>
    </message>
    <message>
        <source>Work package of the next time assignment</source>
        <translation>Arbeitspaket der nächsten Kontierung</translation>
    </message>
    <message>
        <source>Text of the next time assignment</source>
        <translation>Text der nächsten Kontierung</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>The day&apos;s bookings and time assignments in order</source>
        <translation>Buchungen und Kontierungen des Tages der Reihe nach</translation>
    </message>
    <message>
        <source>Another press is still being handled.</source>
        <translation>Ein anderer Stempelvorgang läuft noch.</translation>
    </message>
    <message>
        <source>The day could not be loaded.</source>
        <translation>Der Tag konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Not clocked in.</source>
        <translation>Nicht eingestempelt.</translation>
    </message>
    <message>
        <source>Unknown project &quot;%1&quot;.</source>
        <translation>Unbekanntes Projekt „%1“.</translation>
    </message>
    <message>
        <source>The time %1 lies before the day&apos;s last entry.</source>
        <translation>Die Zeit %1 liegt vor dem letzten Eintrag des Tages.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>The running time assignment has no valid start.</source>
        <translation>Die laufende Kontierung hat keinen gültigen Beginn.</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>CSV, the shown week (*.csv)</source>
        <translation>CSV, die angezeigte Woche (*.csv)</translation>
    </message>
    <message>
        <source>CSV, the shown month (*.csv)</source>
        <translation>CSV, der angezeigte Monat (*.csv)</translation>
    </message>
    <message>
        <source>iCalendar, the shown week (*.ics)</source>
        <translation>iCalendar, die angezeigte Woche (*.ics)</translation>
    </message>
    <message>
        <source>iCalendar, the shown month (*.ics)</source>
        <translation>iCalendar, der angezeigte Monat (*.ics)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Could not export!</source>
        <translation>Export fehlgeschlagen!</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Create &amp;booking…</source>
        <translation>&amp;Buchung erstellen…</translation>
    </message>
    <message>
        <source>Create &amp;time assignment…</source>
        <translation>&amp;Kontierung erstellen…</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Could not keep the press!</source>
        <translation>Die Stempelung konnte nicht aufbewahrt werden!</translation>
    </message>
    <message>
        <source>The presses before it have not been sent yet.</source>
        <translation>Die Stempelungen davor sind noch nicht gesendet.</translation>
    </message>
    <message>
        <source>Start at %1 on %2 (%3)</source>
        <translation>Kommen um %1 am %2 (%3)</translation>
    </message>
    <message>
        <source>End at %1 on %2</source>
        <translation>Gehen um %1 am %2</translation>
    </message>
    <message>
        <source>It could not be moved aside.</source>
        <translation>Sie konnte nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>It was moved aside to %1.</source>
        <translation>Sie wurde nach %1 beiseitegelegt.</translation>
    </message>
    <message>
        <source>Presses read and kept: %1.</source>
        <translation>Gelesen und aufbewahrt: %1.</translation>
    </message>
    <message>
        <source>Presses not yet sent</source>
        <translation>Noch nicht gesendete Stempelungen</translation>
    </message>
    <message>
        <source>The press could not be kept either.</source>
        <translation>Die Stempelung konnte auch nicht aufbewahrt werden.</translation>
    </message>
    <message>
        <source>Not yet sent: the server could not be reached.</source>
        <translation>Noch nicht gesendet: Der Server war nicht erreichbar.</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>%1 waiting for the server</source>
        <translation>%1 warten auf den Server</translation>
    </message>
    <message>
        <source>%1 not sent, see why</source>
        <translation>%1 nicht gesendet, Grund ansehen</translation>
    </message>
    <message>
        <source>Press not sent</source>
        <translation>Stempelung nicht gesendet</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>Trotzdem senden</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Discard press</source>
        <translation>Stempelung verwerfen</translation>
    </message>
    <message>
        <source>Discard this press? It will never reach the server.</source>
        <translation>Diesen Stempelung verwerfen? Er wird den Server nie erreichen.</translation>
    </message>
    <message>
        <source>Could not sign in to Horolan!</source>
        <translation>Konnte nicht bei Horolan anmelden!</translation>
    </message>
    <message>
        <source>The booking at %0 lies before the booking at %1.
Booking ID: %2</source>
        <translation>Die Buchung um %0 liegt vor der Buchung um %1.
Buchungs-ID: %2</translation>
    </message>
    <message>
        <source>The last entry is at %1; the next press can be booked from %2.</source>
        <translation>Der letzte Eintrag ist um %1; die nächste Stempelung kann ab %2 gebucht werden.</translation>
    </message>
    <message>
        <source>The server refused the sign-in; the presses not yet sent are kept. Refresh signs in again.</source>
        <translation>Der Server hat die Anmeldung abgelehnt; die noch nicht gesendeten Stempelungen bleiben erhalten. Aktualisieren meldet erneut an.</translation>
    </message>
    <message>
        <source>Press sent</source>
        <translation>Stempelung gesendet</translation>
    </message>
    <message>
        <source>The press was sent to the server, but the file of presses not yet sent could not be updated (is the disk full?). It will not be sent again.</source>
        <translation>Die Stempelung wurde an den Server gesendet, aber die Datei der noch nicht gesendeten Stempelungen konnte nicht aktualisiert werden (ist der Datenträger voll?). Sie wird nicht noch einmal gesendet.</translation>
    </message>
    <message>
        <source>Offline: this day is not yet confirmed by the server</source>
        <translation>Offline: dieser Tag ist vom Server noch nicht bestätigt</translation>
    </message>
    <message>
        <source>%1 waiting behind it</source>
        <translation>%1 warten dahinter</translation>
    </message>
    <message>
        <source>Another press is still being handled. Try again.</source>
        <translation>Eine andere Stempelung wird noch bearbeitet. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>%1, parked: not sent</source>
        <translation>%1, geparkt: nicht gesendet</translation>
    </message>
    <message>
        <source>It is the booking not yet sent.</source>
        <translation>Es ist die noch nicht gesendete Buchung.</translation>
    </message>
    <message>
        <source>It is the time assignment not yet sent.</source>
        <translation>Es ist die noch nicht gesendete Kontierung.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Previous week</source>
        <translation>Vorherige Woche</translation>
    </message>
    <message>
        <source>Next week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>%1 kept: not yet sent, the server could not be reached</source>
        <translation>%1 aufbewahrt: noch nicht gesendet, der Server war nicht erreichbar</translation>
    </message>
    <message>
        <source>Online, nothing waiting for the server</source>
        <translation>Online, nichts wartet auf den Server</translation>
    </message>
</context>
<context>
    <name>MonthView</name>
    <message>
        <source>Booked this month:</source>
        <translation>Gebucht in diesem Monat:</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Soll:</translation>
    </message>
    <message>
        <source>Difference:</source>
        <translation>Differenz:</translation>
    </message>
    <message>
        <source>Balance up to today (computed):</source>
        <translation>Saldo bis heute (berechnet):</translation>
    </message>
    <message>
        <source>Balance of the monthly report (server):</source>
        <translation>Saldo der Monatsauswertung (Server):</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Subproject</source>
        <translation>Unterprojekt</translation>
    </message>
    <message>
        <source>Work package</source>
        <translation>Arbeitspaket</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Days of the month</source>
        <translation>Tage des Monats</translation>
    </message>
    <message>
        <source>Time per project</source>
        <translation>Zeit je Projekt</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>???</source>
        <translation>???</translation>
    </message>
    <message>
        <source>Could not load the month!</source>
        <translation>Der Monat konnte nicht geladen werden!</translation>
    </message>
    <message>
        <source>Week %1</source>
        <translation>Woche %1</translation>
    </message>
    <message>
        <source>Illegal</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Not clocked out</source>
        <translation>Nicht ausgestempelt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>booked %1, target %2, %3</source>
        <translation>gebucht %1, Soll %2, %3</translation>
    </message>
    <message>
        <source>Days left out of the totals and the balance, as their booked time is unknown (???): %1</source>
        <translation>Tage, die in den Summen und im Saldo fehlen, weil ihre gebuchte Zeit unbekannt ist (???): %1</translation>
    </message>
</context>
<context>
    <name>NotYetSentMark</name>
    <message>
        <source>Not yet sent</source>
        <translation>Noch nicht gesendet</translation>
    </message>
    <message>
        <source>Parked, not sent</source>
        <translation>Geparkt, nicht gesendet</translation>
    </message>
</context>
<context>
    <name>ParkedPressDialog</name>
    <message>
        <source>Edit press not sent</source>
        <translation>Nicht gesendete Stempelung bearbeiten</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Projekt:</translation>
    </message>
    <message>
        <source>Subproject:</source>
        <translation>Subprojekt:</translation>
    </message>
    <message>
        <source>Workpackage:</source>
        <translation>Arbeitspaket:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Start on %1, not sent:</source>
        <translation>Kommen am %1, nicht gesendet:</translation>
    </message>
    <message>
        <source>End on %1, not sent:</source>
        <translation>Gehen am %1, nicht gesendet:</translation>
    </message>
    <message>
        <source>Book Start</source>
        <translation>Kommen buchen</translation>
    </message>
    <message>
        <source>Book End</source>
        <translation>Gehen buchen</translation>
    </message>
</context>
<context>
    <name>PendingStore</name>
    <message>
        <source>The file of presses not yet sent could not be read.</source>
        <translation>Die Datei der noch nicht gesendeten Stempelungen konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file of presses not yet sent was written by a later version.</source>
        <translation>Die Datei der noch nicht gesendeten Stempelungen stammt von einer neueren Version.</translation>
    </message>
    <message>
        <source>The file of presses not yet sent was damaged or cut short.</source>
        <translation>Die Datei der noch nicht gesendeten Stempelungen war beschädigt oder abgeschnitten.</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Time for a break</source>
        <translation>Zeit für eine Pause</translation>
    </message>
    <message>
        <source>You have been working for %1h without a break of at least %2 minutes.</source>
        <translation>Sie arbeiten schon %1 Stunden lang ohne insgesamt %2 Minuten Pause.</translation>
    </message>
    <message>
        <source>Daily limit soon</source>
        <translation>Tageshöchstzeit bald erreicht</translation>
    </message>
    <message>
        <source>You have booked %1h today; the daily limit of %2h is reached at %3.</source>
        <translation>Sie haben heute %1 Stunden gebucht; die Tageshöchstzeit von %2 Stunden ist um %3 Uhr erreicht.</translation>
    </message>
    <message>
        <source>Daily limit reached</source>
        <translation>Tageshöchstzeit erreicht</translation>
    </message>
    <message>
        <source>You have booked %1h today, the daily limit is %2h.</source>
        <translation>Sie haben heute %1 Stunden gebucht, die Tageshöchstzeit beträgt %2 Stunden.</translation>
    </message>
    <message>
        <source>Still clocked in</source>
        <translation>Noch eingestempelt</translation>
    </message>
    <message>
        <source>You have been clocked in since %1. Did you forget to clock out?</source>
        <translation>Sie sind seit %1 Uhr eingestempelt. Haben Sie vergessen auszustempeln?</translation>
    </message>
    <message>
        <source>Not clocked in</source>
        <translation>Nicht eingestempelt</translation>
    </message>
    <message>
        <source>There is no booking today yet. Did you forget to clock in?</source>
        <translation>Heute gibt es noch keine Buchung. Haben Sie vergessen einzustempeln?</translation>
    </message>
    <message>
        <source>The working time before a break reminder must be longer than 00:00.</source>
        <translation>Die Arbeitszeit bis zur Pausenerinnerung muss länger als 00:00 sein.</translation>
    </message>
    <message>
        <source>The length of the break must be longer than 00:00.</source>
        <translation>Die Länge der Pause muss länger als 00:00 sein.</translation>
    </message>
    <message>
        <source>The shortest part of the break must be longer than 00:00 and not longer than the break.</source>
        <translation>Der kürzeste Pausenteil muss länger als 00:00 und darf nicht länger als die Pause sein.</translation>
    </message>
    <message>
        <source>The daily limit must be longer than 00:00.</source>
        <translation>Die Tageshöchstzeit muss länger als 00:00 sein.</translation>
    </message>
    <message>
        <source>The warning before the daily limit must be longer than 00:00 and shorter than the limit.</source>
        <translation>Die Warnung vor der Tageshöchstzeit muss länger als 00:00 und kürzer als die Tageshöchstzeit sein.</translation>
    </message>
</context>
<context>
    <name>RemindersSettings</name>
    <message>
        <source>Reminders and tray</source>
        <translation>Erinnerungen und Infobereich</translation>
    </message>
    <message>
        <source>Remind me to take a break after</source>
        <translation>An eine Pause erinnern nach</translation>
    </message>
    <message>
        <source>Remind me when today&apos;s booked time reaches</source>
        <translation>Erinnern, wenn die heute gebuchte Zeit erreicht</translation>
    </message>
    <message>
        <source>Warn me this long before the daily limit</source>
        <translation>So lange vor der Tageshöchstzeit warnen</translation>
    </message>
    <message>
        <source>Remind me when I am still clocked in at</source>
        <translation>Erinnern, wenn ich noch eingestempelt bin um</translation>
    </message>
    <message>
        <source>Remind me on weekdays without a booking at</source>
        <translation>Montags bis freitags ohne Buchung erinnern um</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Beim Schließen des Fensters im Infobereich weiterlaufen</translation>
    </message>
    <message>
        <source>Length of the break</source>
        <translation>Länge der Pause</translation>
    </message>
    <message>
        <source>Shortest part of the break that counts</source>
        <translation>Kürzester Pausenteil, der zählt</translation>
    </message>
    <message>
        <source>Ask about time away from the computer</source>
        <translation>Nach Abwesenheit vom Computer fragen</translation>
    </message>
    <message>
        <source>The shortest time away that is asked about</source>
        <translation>Die kürzeste Abwesenheit, nach der gefragt wird</translation>
    </message>
    <message>
        <source>Start Horolan when I log in</source>
        <translation>Horolan bei der Anmeldung starten</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bookingStartBackgroundColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bookingEndBackgroundColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bookingOtherBackgroundColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timeAssignmentBackgroundColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart required!</source>
        <translation>Neustart erforderlich!</translation>
    </message>
    <message>
        <source>To apply the new language a restart is required!</source>
        <translation>Um die neue Sprache anzuwenden, ist ein Neustart erforderlich!</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Choose the colour of start bookings</source>
        <translation>Farbe der Kommen-Buchungen wählen</translation>
    </message>
    <message>
        <source>Choose the colour of end bookings</source>
        <translation>Farbe der Gehen-Buchungen wählen</translation>
    </message>
    <message>
        <source>Choose the colour of other bookings</source>
        <translation>Farbe der übrigen Buchungen wählen</translation>
    </message>
    <message>
        <source>Choose the colour of time assignments</source>
        <translation>Farbe der Kontierungen wählen</translation>
    </message>
    <message>
        <source>Time assignment</source>
        <translation>Kontierung</translation>
    </message>
    <message>
        <source>Server unreachable:</source>
        <translation>Server nicht erreichbar:</translation>
    </message>
    <message>
        <source>Keep Start and End and send them later</source>
        <translation>Kommen und Gehen aufbewahren und später senden</translation>
    </message>
</context>
<context>
    <name>TargetSettings</name>
    <message>
        <source>Daily target of the week view</source>
        <translation>Tagessoll der Wochenansicht</translation>
    </message>
    <message>
        <source>Monday to Friday, each:</source>
        <translation>Montag bis Freitag, je:</translation>
    </message>
    <message>
        <source>One target per weekday instead</source>
        <translation>Stattdessen ein Soll je Wochentag</translation>
    </message>
</context>
<context>
    <name>TimeAssignmentDialog</name>
    <message>
        <source>Time assignment</source>
        <translation>Kontierung</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Timespan:</source>
        <translation>Zeitspanne:</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Projekt:</translation>
    </message>
    <message>
        <source>Subproject:</source>
        <translation>Subprojekt:</translation>
    </message>
    <message>
        <source>Workpackage:</source>
        <translation>Arbeitspaket:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>TimeAssignmentStrip</name>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>%0, %1 hours</source>
        <translation>%0, %1 Stunden</translation>
    </message>
    <message>
        <source>%0, open since %1</source>
        <translation>%0, offen seit %1</translation>
    </message>
    <message>
        <source>%0, open</source>
        <translation>%0, offen</translation>
    </message>
    <message>
        <source>subproject %0</source>
        <translation>Subprojekt %0</translation>
    </message>
    <message>
        <source>work package %0</source>
        <translation>Arbeitspaket %0</translation>
    </message>
    <message>
        <source>text %0</source>
        <translation>Text %0</translation>
    </message>
    <message>
        <source>time assignment %0</source>
        <translation>Kontierung %0</translation>
    </message>
</context>
<context>
    <name>TimeAssignmentsModel</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Timespan</source>
        <translation>Zeitspanne</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Subproject</source>
        <translation>Subprojekt</translation>
    </message>
    <message>
        <source>Workpackage</source>
        <translation>Arbeitspaket</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>TodayGlance</name>
    <message>
        <source>Nothing booked today yet. Choose a project and press Start to clock in.</source>
        <translation>Heute noch nichts gebucht. Ein Projekt wählen und mit Kommen einstempeln.</translation>
    </message>
    <message>
        <source>Nothing booked on this day.</source>
        <translation>An diesem Tag ist nichts gebucht.</translation>
    </message>
    <message>
        <source>%0h</source>
        <translation>%0h</translation>
    </message>
    <message>
        <source>???</source>
        <translation>???</translation>
    </message>
    <message>
        <source>%0: %1</source>
        <translation>%0: %1</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Still clocked in since %1. End that day&apos;s period on its own day before you clock in today.</source>
        <translation>Seit %1 eingestempelt. Erst an jenem Tag mit Gehen ausstempeln, dann heute einstempeln.</translation>
    </message>
</context>
<context>
    <name>TrayIndicator</name>
    <message>
        <source>End</source>
        <translation>Gehen</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Fenster zeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>%0 since %1</source>
        <translation>%0 seit %1</translation>
    </message>
    <message>
        <source>Not clocked in</source>
        <translation>Nicht eingestempelt</translation>
    </message>
    <message>
        <source>The day is in an illegal state</source>
        <translation>Der Tag ist in einem ungültigen Zustand</translation>
    </message>
    <message>
        <source>Switch to %0</source>
        <translation>Wechseln zu %0</translation>
    </message>
    <message>
        <source>Start %0</source>
        <translation>Kommen: %0</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>New update available!</source>
        <translation>Neues Update verfügbar!</translation>
    </message>
    <message>
        <source>There is a new release available to download!</source>
        <translation>Es ist ein neues Update verfügbar zum Download!</translation>
    </message>
    <message>
        <source>Dont show today anymore</source>
        <translation>Heute nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Could not open default webbrowser!</source>
        <translation>Konnte den Standard-Browser nicht öffnen!</translation>
    </message>
</context>
<context>
    <name>WeekView</name>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Booked</source>
        <translation>Gebucht</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Soll</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Booked this week:</source>
        <translation>Gebucht diese Woche:</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Soll:</translation>
    </message>
    <message>
        <source>Difference:</source>
        <translation>Differenz:</translation>
    </message>
    <message>
        <source>Balance up to today:</source>
        <translation>Saldo bis heute:</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Subproject</source>
        <translation>Unterprojekt</translation>
    </message>
    <message>
        <source>Work package</source>
        <translation>Arbeitspaket</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Days of the week</source>
        <translation>Tage der Woche</translation>
    </message>
    <message>
        <source>Time per project</source>
        <translation>Zeit je Projekt</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Could not load the week!</source>
        <translation>Die Woche konnte nicht geladen werden!</translation>
    </message>
    <message>
        <source>Week %1, %2: %3 to %4</source>
        <translation>Woche %1, %2: %3 bis %4</translation>
    </message>
    <message>
        <source>???</source>
        <translation>???</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Illegal</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>Not clocked out</source>
        <translation>Nicht ausgestempelt</translation>
    </message>
    <message>
        <source>Days left out of the totals and the balance, as their booked time is unknown (???): %1</source>
        <translation>Tage, die in den Summen und im Saldo fehlen, weil ihre gebuchte Zeit unbekannt ist (???): %1</translation>
    </message>
    <message>
        <source>Against the target</source>
        <translation>Gegen das Soll</translation>
    </message>
    <message>
        <source>%1 of %2, %3</source>
        <translation>%1 von %2, %3</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Authenticating...</source>
        <translation>Authentifiziere...</translation>
    </message>
    <message>
        <source>Base url</source>
        <translation>Basis URL</translation>
    </message>
    <message>
        <source>Could not access Horolan!</source>
        <translation>Konnte Horolan nicht erreichen!</translation>
    </message>
    <message>
        <source>Could not authenticate with Horolan!</source>
        <translation>Konnte nicht mit Horolan authentifizieren!</translation>
    </message>
    <message>
        <source>Could not get user information!</source>
        <translation>Konnte Benutzer Information nicht holen!</translation>
    </message>
    <message>
        <source>Getting user information...</source>
        <translation>Hole Benutzer Information...</translation>
    </message>
    <message>
        <source>Invalid language selection!</source>
        <translation>Ungültige Sprachauswahl!</translation>
    </message>
    <message>
        <source>Loading login page...</source>
        <translation>Lade Login-Seite...</translation>
    </message>
    <message>
        <source>Loading settings...</source>
        <translation>Lade Einstellungen...</translation>
    </message>
    <message>
        <source>Please enter the base url to the Horolan:</source>
        <translation>Bitte geben Sie die Basis URL zur Horolan ein:</translation>
    </message>
    <message>
        <source>You did not select a valid language!</source>
        <translation>Sie haben keine gültige Sprachauswahl getroffen!</translation>
    </message>
    <message>
        <source>Try &quot;horolan --help&quot;.</source>
        <translation>Siehe „horolan --help“.</translation>
    </message>
    <message>
        <source>Work offline</source>
        <translation>Offline arbeiten</translation>
    </message>
</context>
<context>
    <name>weekexport</name>
    <message>
        <source>%1 assigned; the day&apos;s bookings do not pair up, so the clock times are unknown</source>
        <translation>%1 zugeordnet; die Buchungen des Tages ergeben keine Paare, daher sind die Uhrzeiten unbekannt</translation>
    </message>
</context>
</TS>
