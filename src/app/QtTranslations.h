#pragma once
// Qt's own texts (file dialogs, the standard buttons of message boxes) in Simplified Chinese,
// as the program's own texts are, whatever the locale; dates and sizes in Qt's widgets in
// the Chinese of the program's system language.
class QByteArray;
class QTranslator;

// The locale of the system language (GetSystemDefaultLangID): "zh_TW" for Traditional
// Chinese, else "zh_CN".
QByteArray ProgramLocaleName();
// Makes that locale the default one and the one Qt formats file dates and sizes by. Qt reads
// its system locale from the environment once, so this runs before the application object is
// made; the environment itself is left as it was.
void UseProgramLocale();

// Installs Qt's Simplified Chinese catalog on the running application, with the texts that
// catalog lacks on top of it. Returns the catalog's translator, owned by the application;
// deleting it removes both.
QTranslator* InstallQtTranslations();
