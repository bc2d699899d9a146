#pragma once

class QLocale;

namespace tw::app {

// Loads Qt's own translations (Debian's qt6-translations-l10n) for `locale`, so that the
// toolkit's standard dialogs (open, save as) speak the desktop's language. Nothing happens
// when they are not installed. The player's own message boxes keep the English titles and
// buttons the game player has always shown (see dialogs.cpp). Needs a QCoreApplication.
void LoadToolkitTranslations(const QLocale& locale);

}  // namespace tw::app
