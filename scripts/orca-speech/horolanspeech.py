# A speech server for Orca that only writes down what it is told to say (one utterance a line, in the file
# HOROLAN_ORCA_SPOKEN), so that scripts/orca needs no speech synthesizer and no sound.
import os

from orca import debug, speechserver

# scripts/orca reads Orca's debug log while Orca writes it: each line as soon as it is written.
if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Horolan's record of speech"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return [self.getFactoryName(), "record"]

    def getVoiceFamilies(self):
        return []

    def _write(self, text):
        path = os.environ.get("HOROLAN_ORCA_SPOKEN")
        if path and text:
            with open(path, "a", encoding="utf-8") as f:
                f.write(text.replace("\n", " ") + "\n")

    def speak(self, text=None, acss=None, interrupt=True):
        self._write(text)

    def speakCharacter(self, character, acss=None):
        self._write(character)

    def speakKeyEvent(self, event, acss=None):
        self._write(event.getKeyName() if hasattr(event, "getKeyName") else str(event))

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _acss in utteranceIterator:
            self._write(context.utterance)

    def stop(self):
        pass

    def shutdown(self):
        pass
