#pragma once

#include <string_view>

// The engine's own texts and the names of the files it uses (Windows-1250 bytes); the names
// that a game file uses are in game_rules.h.
namespace tw::engine::texts {

inline constexpr std::string_view kDefaultTitle = "Dazaro";
inline constexpr std::string_view kDefaultPenName = "Xywa";
inline constexpr std::string_view kCaptionJoin = " by ";
inline constexpr std::string_view kDefaultSkinName = "Zazud.ski";
inline constexpr std::string_view kSkinMember = "skin.ski";
inline constexpr std::string_view kReadmeName = "Readme.txt";
inline constexpr std::string_view kItemAdded = "Dodano przedmot: ";
inline constexpr std::string_view kItemMissing = "Brakuje ci jednego z przedmiot\xF3w!";
inline constexpr std::string_view kScoreGained =
    "Zdoby\xB3"
    "e\x9C ";
inline constexpr std::string_view kScorePoints = " punkt\xF3w";
inline constexpr std::string_view kScoreOf = "na ";
inline constexpr std::string_view kScorePossible = " mo\xBFliwych";
inline constexpr std::string_view kReplayQuestion = "Czy chcesz uruchomi\xE6 \"";
inline constexpr std::string_view kReplayQuestionEnd = "\" jeszcze raz?";
// Saving, restoring and undoing a play-through.
inline constexpr std::string_view kGameSaved = "Zapisano gr\xEA";
inline constexpr std::string_view kGameRestored = "Wczytano zapisan\xB9 gr\xEA";
inline constexpr std::string_view kNoSavedGame = "Nie ma zapisanej gry";
inline constexpr std::string_view kMoveUndone = "Cofni\xEAto ruch";
inline constexpr std::string_view kNothingToUndo =
    "Nie ma ruchu do cofni\xEA"
    "cia";
inline constexpr std::string_view kSaveDamaged =
    "Zapisana gra jest uszkodzona i nie zosta\xB3"
    "a wczytana";
inline constexpr std::string_view kSaveOfAnotherGame =
    "Ten zapis pochodzi z innej gry i nie zosta\xB3 wczytany";
inline constexpr std::string_view kSaveOfChangedGame =
    "Plik z gr\xB9 zmieni\xB3 si\xEA od chwili zapisu, wi\xEA"
    "c zapis nie zosta\xB3 wczytany";
// A file of the player's (a save, the autosave, the history, the settings) that could not be
// written: kCannotWrite, the path, kCannotWriteBecause and the reason.
inline constexpr std::string_view kCannotWrite = "Nie mo\xBFna zapisa\xE6 pliku \"";
inline constexpr std::string_view kCannotWriteBecause = "\": ";
inline constexpr std::string_view kDiskFull = "brak miejsca na dysku";
inline constexpr std::string_view kReadOnlyDisk = "dysk jest tylko do odczytu";
inline constexpr std::string_view kWriteNotAllowed = "brak uprawnie\xF1 do zapisu";
inline constexpr std::string_view kFolderNotOurs =
    "folder nie nale\xBFy do ciebie albo mog\xB9 w nim pisa\xE6 inni";
inline constexpr std::string_view kFileTooLarge =
    "plik by\xB3"
    "by za du\xBFy";
inline constexpr std::string_view kNameTooLong = "nazwa jest za d\xB3uga";
inline constexpr std::string_view kNoSuchFolder = "nie ma takiego folderu";
// Followed by the system's error number.
inline constexpr std::string_view kSystemError =
    "b\xB3\xB9"
    "d systemu nr ";
// Undo cannot go back into the game that an open left: kCannotReturn, then kLeftGameGone,
// kLeftGameUnreadable or kLeftGameChanged, the file's path and kLeftGameEnd.
inline constexpr std::string_view kCannotReturn =
    "Nie mo\xBFna wr\xF3"
    "ci\xE6 do poprzedniej gry: ";
inline constexpr std::string_view kLeftGameGone = "nie ma ju\xBF jej pliku \"";
inline constexpr std::string_view kLeftGameUnreadable = "nie mo\xBFna odczyta\xE6 jej pliku \"";
inline constexpr std::string_view kLeftGameChanged = "zmieni\xB3 si\xEA jej plik \"";
inline constexpr std::string_view kLeftGameEnd = "\"";
// The question when a game is opened whose play-through its autosave kept:
// kResumeQuestion, the game's title, kResumeQuestionEnd.
inline constexpr std::string_view kResumeQuestion =
    "Czy chcesz wr\xF3"
    "ci\xE6 do gry \"";
inline constexpr std::string_view kResumeQuestionEnd = "\" tam, gdzie j\xB9 przerwano?";
// A game whose item nodes pass the player on to each other in a loop: kItemLoop, the name of
// the node where the loop closed, kItemLoopEnd.
inline constexpr std::string_view kItemLoop =
    "Gra jest uszkodzona: w\xEAz\xB3y z przedmiotami odsy\xB3"
    "aj\xB9 do siebie w k\xF3\xB3ko (w\xEAze\xB3 \"";
inline constexpr std::string_view kItemLoopEnd = "\")";
// The item definition read when a key is missing: two empty fields.
inline constexpr std::string_view kEmptyItemDefinition = "\"\"%\"\"";

}  // namespace tw::engine::texts
