/*
 * Installs Qt's qtbase catalogue for a locale, found in Qt's translations directory, on the
 * application.
 */
#include "app/program/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tw::app {

void LoadToolkitTranslations(const QLocale& locale) {
  // Parented to the application, so an installed translator lives as long as it does.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace tw::app
