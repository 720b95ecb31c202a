<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
    <name>LanguageSelectionDialog</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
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
</context>
</TS>
