#pragma once
// Qt's own texts (file dialogs, the standard buttons of message boxes) in Simplified
// Chinese, as the program's own texts are, whatever the locale.
class QTranslator;

// Installs Qt's Simplified Chinese catalog on the running application; the translator,
// owned by the application, or nullptr when no catalog is found.
QTranslator* InstallQtTranslations();
