// The toolkit's own dialogs in the desktop's language (Qt's packaged translations), while the
// player's message boxes keep the English titles and buttons they have always had.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>

#include "app/app_test_support.h"
#include "app/core/dialogs.h"
#include "app/program/toolkit_translations.h"

namespace tw::app {
namespace {

TEST(ToolkitLanguage, PolishDesktopGetsPolishDialogsButEnglishPlayerBoxes) {
  const QString catalogue =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pl.qm");
  if (!QFile::exists(catalogue)) {
    GTEST_SKIP() << catalogue.toStdString()
                 << " is missing (qt6-translations-l10n; scripts/install-deps.sh)";
  }
  // Before the load this text is untranslated, so the later "Anuluj" can only come from the Polish
  // catalogue.
  ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  LoadToolkitTranslations(QLocale(QLocale::Polish, QLocale::Poland));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj")
      << "the open and save-as dialogs' buttons";
  // Only a change is checked here, not the exact Polish label.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");

  struct Shown {
    QString title;
    QStringList buttons;
  };
  std::vector<Shown> shown;
  test::ModalScript boxes;
  // The cast assumes every dialog in this test is a message box. Buttons are sorted so their order
  // on screen does not matter.
  boxes.on_dialog = [&](QDialog& dialog) {
    Shown box{dialog.windowTitle(), {}};
    for (QAbstractButton* button : static_cast<QMessageBox&>(dialog).buttons()) {
      box.buttons.append(button->text());
    }
    box.buttons.sort();
    shown.push_back(box);
  };
  boxes.Queue(QMessageBox::Yes);
  EXPECT_TRUE(AskYesNoBox(nullptr, QStringLiteral("Kontynuować?")));
  boxes.Queue(QMessageBox::Ok);
  ShowInformationBox(nullptr, QStringLiteral("Wynik"));
  ASSERT_EQ(shown.size(), 2u);
  // With Polish loaded, the player's boxes still show English titles and button texts.
  EXPECT_EQ(shown[0].title, "Confirm");
  EXPECT_EQ(shown[0].buttons, QStringList({"&No", "&Yes"}));
  EXPECT_EQ(shown[1].title, "Information");
  EXPECT_EQ(shown[1].buttons, QStringList({"OK"}));
}

}  // namespace
}  // namespace tw::app
